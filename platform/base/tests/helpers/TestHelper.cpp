// A second process for the base tests.
//   hold-semaphore NAME   create the named semaphore, report the last error
//                         on stdout, hold it until stdin closes
//   record FILE ARGS...   write the arguments one per line to FILE (whole:
//                         written beside it, then renamed)
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc >= 3 && strcmp(argv[1], "hold-semaphore") == 0) {
        HANDLE semaphore = CreateSemaphoreA(nullptr, 0, 1, argv[2]);
        printf("%lu\n", semaphore ? static_cast<unsigned long>(GetLastError()) : 999ul);
        fflush(stdout);
        char ignored;
        while (read(STDIN_FILENO, &ignored, 1) > 0) {
        }
        return 0;
    }
    if (argc >= 3 && strcmp(argv[1], "record") == 0) {
        const std::string temp = std::string(argv[2]) + ".part";
        FILE* out = fopen(temp.c_str(), "w");
        if (!out)
            return 1;
        for (int i = 3; i < argc; ++i)
            fprintf(out, "%s\n", argv[i]);
        fclose(out);
        return rename(temp.c_str(), argv[2]) == 0 ? 0 : 1;
    }
    fprintf(stderr, "usage: base_test_helper hold-semaphore NAME | record FILE ARGS...\n");
    return 2;
}
