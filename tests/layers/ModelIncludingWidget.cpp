// Compiled as a model is (tests/CMakeLists.txt), this must not build: models and services hold no widgets.
#include <QObject>
#include <QWidget>
