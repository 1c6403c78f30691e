# corvidel_add_library(<folder> DEPS <targets...>)
# The static library of one source folder: every .cpp, .h and .ui file in it.
function(corvidel_add_library folder)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.ui
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(corvidel_${folder} STATIC ${sources})
  target_include_directories(corvidel_${folder} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(corvidel_${folder} PUBLIC ${L_DEPS})
endfunction()
