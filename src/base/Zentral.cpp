#include "base/Zentral.h"

int ProgMajorVersion = 19;
int ProgMinorVersion = 27;

int ReadMajorVersion = 0;
int ReadMinorVersion = 0;

void UseProgramReadVersions()
{
    ReadMajorVersion = ProgMajorVersion;
    ReadMinorVersion = ProgMinorVersion;
}
