# Writes the console's manual page: the template with the program's --help in place of @HELP@.
#   cmake -DPROGRAM=velmotra-cli -DVERSION=X.Y -DTEMPLATE=velmotra-cli.1.in -DOUTPUT=velmotra-cli.1 -P ManPage.cmake
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE HELP RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help failed: ${status}")
endif()
# The folder line names the folder of the run that wrote the page; the page says the rule instead.
string(REGEX REPLACE "\n\nПапка программы: [^\n]*\n$" "\n" HELP "${HELP}")
# Backslashes, and a dot or quote at the start of a line, mean something to roff; a hyphen of an option is
# a minus sign, which copies and pastes as one.
string(REPLACE "\\" "\\e" HELP "${HELP}")
string(REPLACE "-" "\\-" HELP "${HELP}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" HELP "${HELP}")
string(REGEX REPLACE "\n$" "" HELP "${HELP}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
