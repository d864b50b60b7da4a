# Writes OUTPUT, a C++ source defining the function NAME (in namespace NAMESPACE) that returns the
# text of INPUT: a file the program carries inside it rather than reading at run time.
#   cmake -DINPUT=... -DOUTPUT=... -DNAMESPACE=... -DNAME=... -P embed_text.cmake
file(READ ${INPUT} text)
string(FIND "${text}" ")wfembed\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the raw string's closing delimiter )wfembed\"")
endif()
file(WRITE ${OUTPUT}.tmp "// Made from ${INPUT} by cmake/embed_text.cmake at build time.\n"
                         "#include <string_view>\n"
                         "namespace ${NAMESPACE} {\n"
                         "std::string_view ${NAME}() {\n"
                         "    static constexpr std::string_view text = R\"wfembed(${text})wfembed\";\n"
                         "    return text;\n"
                         "}\n"
                         "}  // namespace ${NAMESPACE}\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
