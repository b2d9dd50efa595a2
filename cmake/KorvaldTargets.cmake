# Precompiled headers: the Qt headers nearly every file of a library or a test
# folder includes are parsed once per library and once per test folder
# instead of once per file (on 2 cores that is several minutes of a first
# build). Each file still includes what it uses, so a build without them
# (KORVALD_PCH=OFF, the fuzz targets, clang-tidy) compiles the same.
option(KORVALD_PCH "Precompiled Qt headers for the libraries and the test programs" OFF)
set(KORVALD_PCH_SQL <QString> <QStringList> <QVariant> <QList> <QHash> <QDate> <QFile> <QDir>
    <QSqlDatabase> <QSqlQuery> <QSqlRecord> <QSqlError> <memory> <optional> <vector>)
set(KORVALD_PCH_WIDGETS ${KORVALD_PCH_SQL} <QWidget> <QLabel> <QLineEdit> <QPushButton>
    <QComboBox> <QCheckBox> <QRadioButton> <QGridLayout> <QVBoxLayout> <QHBoxLayout>
    <QHeaderView> <QTableWidget> <QTableView> <QTabWidget> <QFrame> <QGroupBox> <QMenu>
    <QAction> <QToolButton> <QMdiArea> <QMdiSubWindow> <QApplication> <QKeyEvent> <QPixmap>
    <QImage> <QPainter> <QPlainTextEdit>)

# The kind of precompiled header of a library: the largest Qt module it uses
# of those above ("widgets", "sql", or "" for none).
function(_korvald_pch_kind out)
  set(_k "")
  foreach(_l IN LISTS ARGN)
    if(_l STREQUAL "Qt6::Widgets")
      set(_k widgets)
    elseif(TARGET ${_l} AND NOT _l MATCHES "^Qt6::")
      get_target_property(_lk ${_l} KORVALD_PCH_KIND)
      if(_lk STREQUAL "widgets")
        set(_k widgets)
      elseif(_lk STREQUAL "sql" AND NOT _k STREQUAL "widgets")
        set(_k sql)
      endif()
    elseif(_l STREQUAL "Qt6::Sql" AND NOT _k STREQUAL "widgets")
      set(_k sql)
    endif()
  endforeach()
  set(${out} "${_k}" PARENT_SCOPE)
endfunction()

# korvald_library(NAME <target> DIR <folder> LIBS <deps...>)
#   One static library from every .cpp/.ui/.qrc file directly in the folder.
function(korvald_library)
  cmake_parse_arguments(K "" "NAME;DIR" "LIBS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS
       ${K_DIR}/*.cpp ${K_DIR}/*.h ${K_DIR}/*.ui ${K_DIR}/*.qrc)
  add_library(${K_NAME} STATIC ${_src})
  target_link_libraries(${K_NAME} PUBLIC korvald_options ${K_LIBS})
  set_target_properties(${K_NAME} PROPERTIES AUTOUIC_SEARCH_PATHS ${K_DIR})
  _korvald_pch_kind(_kind ${K_LIBS})
  set_target_properties(${K_NAME} PROPERTIES KORVALD_PCH_KIND "${_kind}")
  set(_cpp ${_src})
  list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
  list(LENGTH _cpp _n)
  # A library of a few files gains nothing from one.
  if(KORVALD_PCH AND _kind AND _n GREATER 3)
    if(_kind STREQUAL "widgets")
      target_precompile_headers(${K_NAME} PRIVATE ${KORVALD_PCH_WIDGETS})
    else()
      target_precompile_headers(${K_NAME} PRIVATE ${KORVALD_PCH_SQL})
    endif()
  endif()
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
  # One precompiled header per folder: its first program makes it, the others
  # reuse it (same libraries, hence the same Qt modules and flags).
  _korvald_pch_kind(_kind ${K_LIBS} korvald_testsupport)
  set(_pch_de "")
  foreach(_t IN LISTS _tests)
    get_filename_component(_n ${_t} NAME_WE)
    add_executable(${_n} ${_t} ${_helpers})
    target_link_libraries(${_n} PRIVATE korvald_options Qt6::Test ${_apoio} ${K_LIBS} korvald_testsupport)
    target_compile_definitions(${_n} PRIVATE ${_defs})
    if(KORVALD_PCH)
      if(_pch_de)
        target_precompile_headers(${_n} REUSE_FROM ${_pch_de})
      elseif(_kind STREQUAL "widgets")
        target_precompile_headers(${_n} PRIVATE <QTest> <QTemporaryDir> ${KORVALD_PCH_WIDGETS})
        set(_pch_de ${_n})
      elseif(_kind STREQUAL "sql")
        target_precompile_headers(${_n} PRIVATE <QTest> <QTemporaryDir> ${KORVALD_PCH_SQL})
        set(_pch_de ${_n})
      else()
        target_precompile_headers(${_n} PRIVATE <QTest> <QTemporaryDir>)
        set(_pch_de ${_n})
      endif()
    endif()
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
