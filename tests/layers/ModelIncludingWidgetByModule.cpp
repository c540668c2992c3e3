// Compiled as a model is (tests/CMakeLists.txt), this must not build, though the Qt include root is on the
// models' path: models and services hold no widgets.
#include <QObject>
#include <QtWidgets/QLabel>
