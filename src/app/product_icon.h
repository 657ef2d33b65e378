#pragma once
#include <QIcon>

// The program's icon, drawn rather than shipped: a gauge on a blue disc.
QIcon productIcon();
