#pragma once

#include <QColor>

// A solid brush for CDeviceContext. Not valid until made; filling with an
// invalid brush paints nothing.
class CGdiBrush final
{
public:
    CGdiBrush() = default;

    bool CreateSolidBrush(const QColor& cr);

    bool IsValid() const { return m_bValid; }
    QColor GetColor() const { return m_cr; }

private:
    bool m_bValid = false;
    QColor m_cr;
};
