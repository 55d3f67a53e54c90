# Run by ctest in the Windows cross build after the tests are listed: cases about POSIX alone
# inside test programs that otherwise run on Windows (file mode bits, symbolic links, which
# MinGW's library cannot make) are labelled and not run.
set(VELOTRAP_POSIX_ONLY_CASES
    UpdateCheckTest.ReadOnlyArchiveIsKeptByteForByte
    UpdateCheckTest.LinksPlantedInTheProgramFolderAreNotWrittenThrough)
set_tests_properties(${VELOTRAP_POSIX_ONLY_CASES} PROPERTIES LABELS posix-only DISABLED TRUE)
