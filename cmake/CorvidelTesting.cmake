# Every test runs through tests/isolated, which gives it a private network namespace
# (only loopback, broadcasts looped back) and its own HOME and XDG folders, so that no
# datagram of a test ever reaches a real network.
set(CORVIDEL_TEST_WRAPPER ${CMAKE_SOURCE_DIR}/tests/isolated)

# corvidel_add_test(NAME <name> SOURCES <files...> [LIBS <targets...>] [GUI] [TIMEOUT <s>] [ENV <k=v...>])
# Builds a GoogleTest executable and registers it with ctest through the wrapper.
function(corvidel_add_test)
  cmake_parse_arguments(T "GUI" "NAME;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(T_GUI)
    target_link_libraries(${T_NAME} PRIVATE corvidel_test_main_gui)
  else()
    target_link_libraries(${T_NAME} PRIVATE corvidel_test_main_core)
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE
    CORVIDEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" CORVIDEL_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  corvidel_register_test(${T_NAME} $<TARGET_FILE:${T_NAME}> TIMEOUT ${T_TIMEOUT} ENV ${T_ENV})
endfunction()

# corvidel_register_test(<name> <command...> [TIMEOUT <s>] [ENV <k=v...>])
# The one place where ctest learns of a test: always behind the isolating wrapper.
function(corvidel_register_test name)
  cmake_parse_arguments(R "" "TIMEOUT" "ENV" ${ARGN})
  add_test(NAME ${name} COMMAND ${CORVIDEL_TEST_WRAPPER} ${R_UNPARSED_ARGUMENTS})
  if(NOT R_TIMEOUT)
    set(R_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${R_TIMEOUT})
  # Texts are compared in English: a developer's own language does not reach a test, unless
  # the test names one in ENV (later entries win).
  set(env LANG=C.UTF-8 LANGUAGE= LC_ALL= LC_MESSAGES= ${R_ENV})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
endfunction()
