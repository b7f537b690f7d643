#include "textfit.h"

#include <cmath>

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QVariant>

namespace vantorello {

namespace {

const char* const textsProperty = "vantorello_mustshow";
// The smallest font a control steps down to, as a share of the size it was given (taken
// down to a whole step).
constexpr double smallestShare = 0.85;
constexpr double fontStep = 0.25;
// Free pixels kept between a grown control and its neighbours, and from its container's edge.
constexpr int neighbourGap = 3;
constexpr int edgeGap = 6;
constexpr int titleIndent = 8;
// QLineEdit keeps this margin on either side of its text, and one pixel for the cursor.
constexpr int lineEditMargin = 2;

// Trailing line feeds show nothing, so they cannot be cut.
QString visible(QString text) {
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

bool fitsLine(const QFontMetrics& metrics, const QString& text, int width) {
    return metrics.horizontalAdvance(text) + 1 <= width;
}

bool labelFits(const QLabel& label, const QString& text) {
    const QRect room = label.contentsRect();
    const QFontMetrics metrics = label.fontMetrics();
    const int flags = (label.wordWrap() ? Qt::TextWordWrap : 0) |
                      static_cast<int>(label.alignment() & Qt::AlignHorizontal_Mask);
    const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 1 << 20), flags, text);
    return needed.width() <= room.width() && needed.height() <= room.height();
}

bool titleFits(const QGroupBox& box, const QString& text) {
    // Styles draw the title from about this far in, and the frame needs as much on the right.
    const int indent = static_cast<int>(std::lround(titleIndent * box.logicalDpiX() / 96.0));
    const int needed = box.fontMetrics().size(Qt::TextShowMnemonic, text).width();
    return needed <= box.width() - 2 * indent;
}

bool buttonFits(const QPushButton& button, const QString& text) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = text;
    if (button.autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    const QRect room =
        button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    const QSize needed = button.fontMetrics().size(Qt::TextShowMnemonic, text);
    return needed.width() <= room.width() && needed.height() <= room.height();
}

bool lineEditFits(const QLineEdit& field, const QString& text) {
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.lineWidth =
        field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field)
                         : 0;
    const QRect room = field.style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, &field)
                           .marginsRemoved(field.textMargins());
    return fitsLine(field.fontMetrics(), text, room.width() - 2 * lineEditMargin) &&
           field.fontMetrics().height() <= room.height();
}

bool comboBoxFits(const QComboBox& box, const QString& text) {
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = box.isEditable();
    option.frame = box.hasFrame();
    option.subControls = QStyle::SC_All;
    const QRect room = box.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                   QStyle::SC_ComboBoxEditField, &box);
    const int margins = box.isEditable() ? 2 * lineEditMargin : 0;
    return fitsLine(box.fontMetrics(), text, room.width() - margins);
}

// Whether the control shows this text whole as it stands (font, size, style).
bool showsWhole(const QWidget& control, const QString& text) {
    const QString shown = visible(text);
    if (shown.isEmpty())
        return true;
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return labelFits(*label, shown);
    if (const auto* box = qobject_cast<const QGroupBox*>(&control))
        return titleFits(*box, shown);
    if (const auto* button = qobject_cast<const QPushButton*>(&control))
        return buttonFits(*button, shown);
    if (const auto* field = qobject_cast<const QLineEdit*>(&control))
        return lineEditFits(*field, shown);
    if (const auto* box = qobject_cast<const QComboBox*>(&control))
        return comboBoxFits(*box, shown);
    return true;
}

// Every text the control must show: the one it holds, its list entries, the mustShow ones.
QStringList textsOf(const QWidget& control) {
    QStringList texts;
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        texts << label->text();
    else if (const auto* box = qobject_cast<const QGroupBox*>(&control))
        texts << box->title();
    else if (const auto* button = qobject_cast<const QPushButton*>(&control))
        texts << button->text();
    else if (const auto* field = qobject_cast<const QLineEdit*>(&control))
        texts << field->text();
    else if (const auto* list = qobject_cast<const QComboBox*>(&control)) {
        texts << list->currentText();
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
    } else {
        return {};
    }
    texts << control.property(textsProperty).toStringList();
    texts.removeAll(QString());
    texts.removeDuplicates();
    return texts;
}

bool fitsAll(const QWidget& control, const QStringList& texts) {
    for (const QString& text : texts)
        if (!showsWhole(control, text))
            return false;
    return true;
}

// Children keep the font they have when their container's font steps down.
void pinChildFonts(QWidget& container) {
    for (QObject* object : container.children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow())
            continue;
        QFont font = child->font();
        font.setFamilies(font.families());
        font.setPointSizeF(font.pointSizeF());
        font.setWeight(font.weight());
        child->setFont(font);
    }
}

// Whether the control may take this place: inside its container, clear of every neighbour.
bool placeFree(const QWidget& control, const QRect& place) {
    const QWidget* parent = control.parentWidget();
    if (!parent)
        return false;
    if (!parent->rect().adjusted(edgeGap, edgeGap, -edgeGap, -edgeGap).contains(place))
        return false;
    for (QObject* object : parent->children()) {
        auto* other = qobject_cast<QWidget*>(object);
        if (!other || other == &control || other->isWindow())
            continue;
        const QRect taken =
            other->geometry().adjusted(-neighbourGap, -neighbourGap, neighbourGap, neighbourGap);
        if (taken.intersects(place))
            return false;
    }
    return true;
}

// Grows the control one pixel at a time along one edge while there is room, until it fits.
bool grow(QWidget& control, const QStringList& texts, bool downwards) {
    if (fitsAll(control, texts))
        return true;
    for (;;) {
        QRect next = control.geometry();
        if (downwards)
            next.setBottom(next.bottom() + 1);
        else
            next.setRight(next.right() + 1);
        if (!placeFree(control, next))
            return false;
        control.setGeometry(next);
        if (fitsAll(control, texts))
            return true;
    }
}

void fit(QWidget& control) {
    const QStringList texts = textsOf(control);
    if (texts.isEmpty() || fitsAll(control, texts))
        return;
    if (qobject_cast<QGroupBox*>(&control))
        pinChildFonts(control);
    QFont font = control.font();
    const double designed = font.pointSizeF();
    const double floor = std::floor(designed * smallestShare / fontStep) * fontStep;
    for (double size = designed - fontStep; size >= floor; size -= fontStep) {
        font.setPointSizeF(size);
        control.setFont(font);
        if (fitsAll(control, texts))
            return;
    }
    // Where even that is not enough: wrapped text gains most from more lines, a single line
    // only from more width.
    const auto* label = qobject_cast<QLabel*>(&control);
    if (label && label->wordWrap() && grow(control, texts, true))
        return;
    grow(control, texts, false);
}

} // namespace

void mustShow(QWidget& control, const QStringList& texts) {
    control.setProperty(textsProperty, texts);
}

void fitTexts(QWidget& top) {
    fit(top);
    // A combo box's own line edit follows the box.
    if (qobject_cast<QComboBox*>(&top))
        return;
    for (QObject* object : top.children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow())
            fitTexts(*child);
    }
}

} // namespace vantorello
