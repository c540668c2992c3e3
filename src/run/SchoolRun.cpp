/*
 * Provides the one shared SchoolRun, made on first use.
 */
#include "run/SchoolRun.h"

SchoolRun &SchoolRun::sharedSchoolrun()
{
    static SchoolRun instance;
    return instance;
}
