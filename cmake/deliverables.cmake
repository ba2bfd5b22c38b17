# The programs and the library share one compiled engine, and each adds its master block size.

set(VORLIX_EXPORTS VorlixDeflate VorlixDeflatePart CRCu adler32u)

# Loading the shared C++ library takes longer than compressing a small file.
include(CheckLinkerFlag)
check_linker_flag(CXX -static-libstdc++ VORLIX_HAS_STATIC_RUNTIME)
if(VORLIX_HAS_STATIC_RUNTIME AND NOT VORLIX_SANITIZE)
  set(VORLIX_OWN_RUNTIME -static-libstdc++ -static-libgcc LINKER:--gc-sections)
endif()

function(vorlix_set_master_block_size target bytes)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/block_driver/master_block_size.cpp)
  target_compile_definitions(${target} PRIVATE VORLIX_MASTER_BLOCK_SIZE=${bytes})
endfunction()

function(vorlix_add_program name master_block_size)
  add_executable(${name})
  vorlix_set_master_block_size(${name} ${master_block_size})
  target_link_libraries(${name} PRIVATE vorlix_main vorlix_front_end)
  if(WIN32)
    target_link_options(${name} PRIVATE -static)
  else()
    list(TRANSFORM VORLIX_EXPORTS PREPEND LINKER:--export-dynamic-symbol= OUTPUT_VARIABLE exports)
    target_link_options(${name} PRIVATE ${exports} ${VORLIX_OWN_RUNTIME})
  endif()
  install(TARGETS ${name})
endfunction()

function(vorlix_add_library name master_block_size)
  add_library(${name} SHARED)
  # Callers depend on the layout of the records in vorlix.h: a change there is a new major version.
  set_target_properties(${name} PROPERTIES
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  vorlix_set_master_block_size(${name} ${master_block_size})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/include)
  target_link_libraries(${name} PRIVATE $<LINK_LIBRARY:WHOLE_ARCHIVE,vorlix_block_driver>)
  # Hidden visibility alone would still export instances of the standard library's templates.
  file(CONFIGURE OUTPUT exports.map CONTENT "{ global: @VORLIX_EXPORTS@; local: *; };\n" @ONLY)
  target_link_options(${name} PRIVATE LINKER:--version-script=${PROJECT_BINARY_DIR}/exports.map)
  install(TARGETS ${name})

  file(RELATIVE_PATH prefix_from_pkgconfig ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig
       ${CMAKE_INSTALL_PREFIX})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/vorlix.pc.in vorlix.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/vorlix.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()
