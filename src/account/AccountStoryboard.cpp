#include "account/AccountStoryboard.h"

#include "app/AppServices.h"

void AccountStoryboard::install(AppServices &) {}
