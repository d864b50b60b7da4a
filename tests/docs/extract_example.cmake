# Writes to OUT the fenced C++ block of PAGE whose first line is the comment "// FIRST"; fails
# when the page has no such block.
include(${CMAKE_CURRENT_LIST_DIR}/example_block.cmake)
example_block(${PAGE} cpp "// ${FIRST}" code)
file(WRITE ${OUT}.new "// Taken from ${PAGE}; edit it there.\n${code}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
