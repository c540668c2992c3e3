#include "session/AppInfo.h"

// The single instance, built on the first call and kept until the program exits.
AppInfo &AppInfo::sharedappInfo()
{
    static AppInfo info;
    return info;
}
