# The strip charts and the y=F(x) plot are drawn with QCustomPlot's Qt 6 build; the windows cannot do
# without it. Debian's libqcustomplot-dev ships it as QCustomPlotQt6 with a package configuration; where a
# distribution ships only the library and its header, they are found by name.
find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport)

find_package(QCustomPlotQt6 CONFIG QUIET)
if(TARGET QCustomPlotQt6::QCustomPlotQt6)
    set(velmotra_qcp_library QCustomPlotQt6::QCustomPlotQt6)
else()
    find_library(velmotra_qcp_library NAMES QCustomPlotQt6 qcustomplot-qt6)
    find_path(velmotra_qcp_include qcustomplot.h)
    if(NOT velmotra_qcp_library OR NOT velmotra_qcp_include)
        message(FATAL_ERROR "QCustomPlot for Qt 6 was not found: install libqcustomplot-dev (scripts/setup.sh)")
    endif()
endif()

add_library(velmotra_qcustomplot INTERFACE)
target_link_libraries(velmotra_qcustomplot INTERFACE ${velmotra_qcp_library} Qt6::Widgets Qt6::PrintSupport)
if(velmotra_qcp_include)
    target_include_directories(velmotra_qcustomplot SYSTEM INTERFACE ${velmotra_qcp_include})
endif()
target_compile_definitions(velmotra_qcustomplot INTERFACE QCUSTOMPLOT_USE_LIBRARY)
