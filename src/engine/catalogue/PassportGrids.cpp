// The "Паспорт" page's row captions, the same for every engine type.

#include "ProfileSource.h"

namespace velmotra::catalogue {

namespace {

// The captions of the ECU grid, always set whatever the grid choice.
constexpr std::string_view EcuRows[] = {
    " Модель автомобиля",
    " Заводской номер блока управления",
    " Код ЭБУ по обозначению поставщика",
    " Код программного обеспечения",
    " Наименование системы или двигателя",
    " Код для запасных частей",
    " Дата подготовки прошивки ПЗУ",
    " Идентификатор ПЗУ блока управления",
};

constexpr std::string_view VehicleRows[] = {
    " Серийный номер кузова",
    " Серийный номер двигателя",
    " Дата изготовления автомобиля",
};

// The first twelve come from the R83 configuration bytes; E2 units add three.
constexpr std::string_view EquipmentRows[] = {
    " Наличие датчика кислорода",
    " Наличие адсорбера",
    " Наличие клапана рециркуляции",
    " Наличие датчика детонации",
    " Наличие датчика температуры воздуха",
    " Наличие датчика фаз (датчика положения РВ)",
    " Наличие потенциометра корректировки СО",
    " Разрешение адаптации нуля дросселя",
    " Разрешение асинхронной подачи топлива при пуске",
    " Разрешение постоянного хранения ошибок",
    " Комплектация датчиком скорости автомобиля",
    " Разрешение одновременного впрыска",
    " Запрещение отсечки топлива",
    " Разрешение адаптации установки ХХ",
    " Разрешение асинхронного впрыска при ускорении",
};

} // namespace

PassportLayout MakePassportLayout(PassportGrids grids) {
    // Both caption lists are always set, and the flags below decide which grids appear.
    PassportLayout layout{.EcuRows = EcuRows, .VehicleRows = VehicleRows};
    // Every choice except EcuOnly shows the vehicle grid, including both equipment choices.
    layout.VehicleGrid = grids != PassportGrids::EcuOnly;
    const std::span<const std::string_view> equipment = EquipmentRows;
    // EcuOnly and WithVehicle take neither branch, so the equipment grid keeps its default fields.
    if (grids == PassportGrids::WithEquipment12) {
        layout.EquipmentGrid = true;
        layout.EquipmentRowCount = 12;
        layout.EquipmentRowHeight = 24;
        // Rows 0 to 11 end at the simultaneous injection row. The three rows after it are the ones
        // E2 units add.
        layout.EquipmentRows = equipment.first(12);
    } else if (grids == PassportGrids::WithEquipment16) {
        // Sixteen shorter rows, the last without a caption.
        layout.EquipmentGrid = true;
        layout.EquipmentRowCount = 16;
        layout.EquipmentRowHeight = 19;
        // All fifteen captions are placed against a row count of 16.
        layout.EquipmentRows = equipment;
    }
    return layout;
}

} // namespace velmotra::catalogue
