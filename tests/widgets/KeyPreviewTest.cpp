#include "widgets/KeyPreview.h"

#include "LayoutKeys.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace velmotra::test {
namespace {

// A window whose keys count what they do: S acts on every press, D holds a command, Alt+S and Ctrl+S act
// once a press, Space goes on to the focused button while `passSpace` is set.
class KeyPreviewTest : public testing::Test {
protected:
    KeyPreviewTest() {
        KeyPreview::Bindings keys;
        keys[{Qt::NoModifier, Qt::Key_S}].Press = [this] { ++pressed; };
        keys[{Qt::NoModifier, Qt::Key_D}] =
            KeyPreview::Binding::Holding([this] { ++held; }, [this] { ++released; });
        keys[{Qt::AltModifier, Qt::Key_S}].Press = [this] { ++saved; };
        keys[{Qt::ControlModifier, Qt::Key_S}].Press = [this] { ++stepped; };
        new KeyPreview(&window, std::move(keys),
                       {{{Qt::NoModifier, Qt::Key_Space}, [this] { return passSpace; }}});
        QObject::connect(&button, &QPushButton::clicked, [this] { ++clicked; });
        window.show();
        button.setFocus();
    }

    QWidget window;
    QPushButton button{&window};
    int pressed = 0, held = 0, released = 0, saved = 0, stepped = 0, clicked = 0;
    bool passSpace = true;
};

TEST_F(KeyPreviewTest, TheRussianLayoutsLettersAreTheKeysAtTheirPlaces) {
    ClickKey(&window, RussianS);
    ClickKey(&window, RussianS, Qt::AltModifier);
    ClickKey(&window, RussianS, Qt::ControlModifier);
    ClickKey(&window, RussianS, Qt::ShiftModifier);
    ClickKey(&window, RussianD);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(stepped, 1);
    EXPECT_EQ(held, 1);
    EXPECT_EQ(released, 1);
    // The Latin layout's keys act as before.
    QTest::keyClick(&window, Qt::Key_S);
    QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(pressed, 2);
    EXPECT_EQ(saved, 2);
}

TEST_F(KeyPreviewTest, AHeldCommandIsGivenOnceAndTakenBackAtTheRealRelease) {
    PressKey(&window, RussianD);
    RepeatKey(&window, RussianD, 5);
    EXPECT_EQ(held, 1);
    EXPECT_EQ(released, 0) << "the repeat's releases are not the key's";
    ReleaseKey(&window, RussianD);
    EXPECT_EQ(released, 1);
    // A key without a held command acts on every repeat.
    PressKey(&window, RussianS);
    RepeatKey(&window, RussianS, 5);
    ReleaseKey(&window, RussianS);
    EXPECT_EQ(pressed, 6);
    // Pressed again after a release the window never saw, it holds the command again.
    PressKey(&window, RussianD);
    PressKey(&window, RussianD);
    ReleaseKey(&window, RussianD);
    EXPECT_EQ(held, 3);
    EXPECT_EQ(released, 2);
}

TEST_F(KeyPreviewTest, OnlyPassThroughKeysReachTheControlsAndAltF4Closes) {
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(clicked, 1);
    passSpace = false;
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(clicked, 1);
    QTest::keyClick(&window, Qt::Key_X, Qt::AltModifier);
    EXPECT_TRUE(window.isVisible());
    QTest::keyClick(&window, Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(window.isVisible());
}

} // namespace
} // namespace velmotra::test
