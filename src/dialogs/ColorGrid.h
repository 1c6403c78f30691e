#pragma once

#include <QFrame>
#include <QWidget>

#include <array>
#include <cstdint>

namespace corvidel {

// One swatch of the colour grid: painted in its colour, with a frame around it while it is
// the chosen one. Only the swatch last moved to is on the Tab path; the arrow keys move
// between swatches and Enter or Space chooses the one with the focus.
class ColorSwatch : public QFrame
{
    Q_OBJECT

public:
    ColorSwatch(int index, std::uint32_t colorRef, const QString &colourName, QWidget *parent);

    int index() const { return m_index; }
    std::uint32_t colorRef() const { return m_colorRef; }
    bool isFramed() const { return m_framed; }
    void setFramed(bool framed);

Q_SIGNALS:
    void clicked(int index);
    void doubleClicked(int index);
    void moveRequested(int index, int key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int m_index;
    std::uint32_t m_colorRef;
    bool m_framed = false;
};

// The twelve swatches of the program's colour table, two rows of six, numbered 1 to 12 as
// lblFColor(1..12); the frame of a swatch stands for shpFColor(i).
class ColorGrid : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Count = 12;
    static constexpr int Columns = 6;

    ColorGrid(const std::array<std::uint32_t, Count> &colours, QWidget *parent = nullptr);

    // Swatch 1 to 12.
    ColorSwatch *swatch(int index) const { return m_swatches[std::size_t(index - 1)]; }
    // Frames every swatch of this colour and no other; true when any matched.
    bool frameColour(std::uint32_t colorRef);
    // Frames swatch `index` alone (0: none).
    void frameOnly(int index);

    // The colour's name as a user would say it, for the screen reader.
    static QString colourName(std::uint32_t colorRef);

Q_SIGNALS:
    void clicked(int index);
    void doubleClicked(int index);

private:
    void moveFocus(int from, int key);
    void makeTabStop(int index);

    std::array<ColorSwatch *, Count> m_swatches{};
};

// A colour table entry (red in the low byte) as a QColor, and back.
QColor colourFromRef(std::uint32_t ref);
std::uint32_t refFromColour(const QColor &colour);

} // namespace corvidel
