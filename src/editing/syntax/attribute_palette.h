#pragma once
// Default look of an attribute by its storage name, for lexers that bring no
// colours of their own.

#include <QColor>
#include <QString>

struct AttributeLook
{
    QColor color;
    bool bold = false;
    bool italic = false;
};

AttributeLook defaultAttributeLook(const QString &storageName);
