#pragma once

// Every engine unit type with the built-in car that carries it and the line the detection shows for that
// car's engine, in the order the selection dialog's group buttons test them. A new engine type joins here:
// the tests that walk the unit-type table, the catalogue and the built-in cars fail until it does.

namespace velmotra::test {

struct EngineTypeCase {
    int UnitType;
    const char* Car;      // sim:NAME
    const char* Detected; // the detection's engine line for the car's firmware text
};

// Detection has no line of its own for the GAZ group's units yet: their texts stay clear of every VAZ
// family's codes.
inline constexpr const char* Undetected = "Тип ЭБУ не определен";

inline constexpr EngineTypeCase EngineTypeCases[] = {
    // ВАЗ
    {1, "m154r83", "М1.5.4 R83"},
    {2, "m154e2", "М1.5.4 EURO2"},
    // The MP7.0 texts are read as the selection's lines, which the detection maps to types 3 and 4.
    {3, "mp70e2", "MP7.0 R83"},
    {4, "mp70e3", "MP7.0 EURO2"},
    {5, "m797e2", "Bosch 7.9.7 EURO2"},
    {6, "m797e3", "Bosch 7.9.7 EURO3"},
    {10, "me1797", "Bosch ME17.9.7"},
    {7, "j51r83", "Январь 5 R83"},
    {8, "j51e2", "Январь 5 EURO2"},
    {9, "j72e2", "Январь 7.2 EURO2 (АВТЭЛ)"},
    {11, "vs51r83", "VS5.1 R83 (Ителма)"},
    {12, "vs51e2", "VS5.1 EURO2 (Ителма)"},
    {13, "m73e3", "M73 EURO3 (Ителма)"},
    {14, "m74", "M74 (Ителма)"},
    // ГАЗ, УАЗ
    {33, "me1797g", Undetected},
    {30, "m11e2", Undetected},
    {31, "m11mt", Undetected},
    {32, "m11et", Undetected},
};

} // namespace velmotra::test
