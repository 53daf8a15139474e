// A Qt header in a layer of the dialog library that has no toolkit.
#include <QWidget>
