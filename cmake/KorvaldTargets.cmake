# korvald_library(NAME <target> DIR <folder> LIBS <deps...>)
#   One static library from every .cpp/.ui/.qrc file directly in the folder.
function(korvald_library)
  cmake_parse_arguments(K "" "NAME;DIR" "LIBS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS
       ${K_DIR}/*.cpp ${K_DIR}/*.h ${K_DIR}/*.ui ${K_DIR}/*.qrc)
  add_library(${K_NAME} STATIC ${_src})
  target_link_libraries(${K_NAME} PUBLIC korvald_options ${K_LIBS})
  set_target_properties(${K_NAME} PROPERTIES AUTOUIC_SEARCH_PATHS ${K_DIR})
endfunction()

# korvald_tests(DIR <folder> LIBS <deps...>)
#   One Qt Test executable per tst_*.cpp in the folder, each registered with
#   CTest and run on the offscreen platform. Helper sources (non tst_*.cpp)
#   in the same folder are compiled once, into a static library that every
#   executable of the folder links; helper headers alone are listed in each
#   executable (so that AUTOMOC sees them).
function(korvald_tests)
  cmake_parse_arguments(K "" "DIR" "LIBS" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS ${K_DIR}/tst_*.cpp)
  file(GLOB _helpers CONFIGURE_DEPENDS ${K_DIR}/*.cpp ${K_DIR}/*.h)
  list(FILTER _helpers EXCLUDE REGEX "/tst_[^/]*\\.cpp$")
  set(_defs KORVALD_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
            KORVALD_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  set(_apoio "")
  set(_helper_cpp ${_helpers})
  list(FILTER _helper_cpp INCLUDE REGEX "\\.cpp$")
  if(_helper_cpp)
    get_filename_component(_pasta ${K_DIR} NAME)
    set(_apoio korvald_tests_${_pasta}_apoio)
    add_library(${_apoio} STATIC ${_helpers})
    target_link_libraries(${_apoio} PUBLIC korvald_options Qt6::Test ${K_LIBS} korvald_testsupport)
    target_compile_definitions(${_apoio} PRIVATE ${_defs})
    set(_helpers "")
  endif()
  foreach(_t IN LISTS _tests)
    get_filename_component(_n ${_t} NAME_WE)
    add_executable(${_n} ${_t} ${_helpers})
    target_link_libraries(${_n} PRIVATE korvald_options Qt6::Test ${_apoio} ${K_LIBS} korvald_testsupport)
    target_compile_definitions(${_n} PRIVATE ${_defs})
    set(_env "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
    # Without Qt Test's crash handler a crash ends the test at once with the
    # sanitizer's own report and stack (the handler's stack dump can hang).
    add_test(NAME ${_n} COMMAND ${_n} -nocrashhandler)
    set_tests_properties(${_n} PROPERTIES ENVIRONMENT "${_env}" TIMEOUT 300)
    # tst_modelo_*: the model-based runs of random user actions (label "modelo");
    # KORVALD_MODELO_ACOES sets the number of actions (make soak runs thousands).
    set(_rotulos postgresql)
    if(_n MATCHES "^tst_modelo_")
      set(_rotulos postgresql modelo)
      set_tests_properties(${_n} PROPERTIES LABELS modelo TIMEOUT 7200)
    endif()
    # A test on a fresh database (db::BancoTemporario) runs a second time on
    # the test suite's PostgreSQL server.
    file(STRINGS ${_t} _banco REGEX "BancoTemporario")
    if(_banco AND KORVALD_PG_TESTE_DIR)
      add_test(NAME ${_n}_postgresql
               COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/com-postgres.sh ${KORVALD_PG_TESTE_DIR}
                       $<TARGET_FILE:${_n}> -nocrashhandler)
      set_tests_properties(${_n}_postgresql PROPERTIES
        ENVIRONMENT "${_env}" TIMEOUT 300 SKIP_RETURN_CODE 77
        FIXTURES_REQUIRED postgresql LABELS "${_rotulos}")
    endif()
  endforeach()
endfunction()
