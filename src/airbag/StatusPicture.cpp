/*
 * Turns the decoded texts into the status picture's state. Components are enabled by their fitted
 * flags, and all are green unless turned red below. A locked system overrides the passenger
 * switch: its frame and passenger-airbag bars show and everything turns red. Otherwise the
 * passenger switch alone decides the passenger side.
 */
#include "StatusPicture.h"

#include <initializer_list>

namespace velmotra {

namespace {

void SetBars(StatusPicture& picture, std::initializer_list<Bar> bars, bool shown) {
    for (const Bar bar : bars)
        picture.Bars[static_cast<std::size_t>(bar)] = shown;
}

void Tinted(StatusPicture& picture, std::initializer_list<Restraint> components, Tint tint) {
    for (const Restraint r : components)
        picture.Components[static_cast<std::size_t>(r)].Colour = tint;
}

} // namespace

StatusPicture PictureOf(const AirbagTexts& texts) {
    // Value-initialised, so every bar starts hidden and both labels off before the branches set
    // them.
    StatusPicture picture{};
    for (std::size_t i = 0; i < RestraintCount; ++i)
        picture.Components[i] = {texts.IsFitted(static_cast<Restraint>(i)), Tint::Green};
    const bool passengerOff = texts.PassengerSwitchedOff();
    picture.PassengerState = passengerOff ? "Выключена" : "Включена";
    // When locked, the passenger switch still sets PassengerState above but changes no bar or
    // colour. Shapes 10 and 14 stay hidden even if the passenger airbag is off.
    if (texts.Locked()) {
        SetBars(picture, {Bar::Shape6, Bar::Shape7, Bar::Shape9, Bar::Shape11, Bar::Shape12, Bar::Shape13},
                true);
        SetBars(picture, {Bar::Shape10, Bar::Shape14}, false);
        Tinted(picture,
               {Restraint::PassengerBelt, Restraint::DriverBelt, Restraint::DriverAirbag,
                Restraint::PassengerAirbag},
               Tint::Red);
        picture.LockedLabel = true;
        picture.PassengerOffLabel = false;
        picture.LockState = "Заблокировано";
        return picture;
    }
    SetBars(picture, {Bar::Shape9, Bar::Shape11, Bar::Shape12, Bar::Shape13}, false);
    Tinted(picture, {Restraint::DriverAirbag, Restraint::DriverBelt}, Tint::Green);
    picture.LockedLabel = false;
    picture.LockState = "Разблокировано";
    // For example, with passengerOff true, bars 6, 7, 10 and 14 show, the passenger airbag and
    // belt turn red, the driver's stay green, and PassengerOffLabel is set.
    SetBars(picture, {Bar::Shape6, Bar::Shape7, Bar::Shape10, Bar::Shape14}, passengerOff);
    Tinted(picture, {Restraint::PassengerAirbag, Restraint::PassengerBelt},
           passengerOff ? Tint::Red : Tint::Green);
    picture.PassengerOffLabel = passengerOff;
    return picture;
}

} // namespace velmotra
