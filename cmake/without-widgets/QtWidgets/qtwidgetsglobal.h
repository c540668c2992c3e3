// Found first by the widget-free layers (see runquest_without_widgets in CMakeLists.txt): every Qt Widgets
// header includes this one, so a widget reached through the Qt include root stops their build here, at once
// (the missing header below ends the compile after the message).
#error "The platform's services, the models and the services of the app use no widgets: a screen does."
#include "widgets-stop-here"
