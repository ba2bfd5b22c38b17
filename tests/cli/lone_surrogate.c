/* Runs the rest of its command line with half a surrogate pair in the place of each '#'. A Windows
 * name may hold one, but Wine has no way to be given one from outside. */
#include <wchar.h>
#include <windows.h>

int main(void) {
  /* Wine puts this program's own path in quotes. */
  wchar_t* command = wcsstr(GetCommandLineW(), L"\" ") + 2;
  for (wchar_t* letter = command; *letter != 0; ++letter) {
    if (*letter == L'#') *letter = 0xD800;
  }
  STARTUPINFOW startup = {.cb = sizeof startup};
  PROCESS_INFORMATION process;
  DWORD status = 99;
  if (CreateProcessW(NULL, command, NULL, NULL, TRUE, 0, NULL, NULL, &startup, &process)) {
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &status);
  }
  return (int)status;
}
