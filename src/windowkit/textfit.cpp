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

const char* const textsproperty = "vantorello_mustshow";
// The smallest font a control steps down to, as a share of the size it was given (taken
// down to a whole step).
constexpr double smallestshare = 0.85;
constexpr double fontstep = 0.25;
// Free pixels kept between a grown control and its neighbours, and from its container's edge.
constexpr int neighbourgap = 3;
constexpr int edgegap = 6;
constexpr int titleindent = 8;
// QLineEdit keeps this margin on either side of its text, and one pixel for the cursor.
constexpr int lineeditmargin = 2;

// Trailing line feeds show nothing, so they cannot be cut.
QString visible(QString text) {
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

bool fitsline(const QFontMetrics& metrics, const QString& text, int width) {
    return metrics.horizontalAdvance(text) + 1 <= width;
}

bool labelfits(const QLabel& label, const QString& text) {
    const QRect room = label.contentsRect();
    const QFontMetrics metrics = label.fontMetrics();
    const int flags = (label.wordWrap() ? Qt::TextWordWrap : 0) |
                      static_cast<int>(label.alignment() & Qt::AlignHorizontal_Mask);
    const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 1 << 20), flags, text);
    return needed.width() <= room.width() && needed.height() <= room.height();
}

bool titlefits(const QGroupBox& box, const QString& text) {
    // Styles draw the title from about this far in, and the frame needs as much on the right.
    const int indent = static_cast<int>(std::lround(titleindent * box.logicalDpiX() / 96.0));
    const int needed = box.fontMetrics().size(Qt::TextShowMnemonic, text).width();
    return needed <= box.width() - 2 * indent;
}

bool buttonfits(const QPushButton& button, const QString& text) {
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

bool lineeditfits(const QLineEdit& field, const QString& text) {
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.lineWidth =
        field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field)
                         : 0;
    const QRect room = field.style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, &field)
                           .marginsRemoved(field.textMargins());
    return fitsline(field.fontMetrics(), text, room.width() - 2 * lineeditmargin) &&
           field.fontMetrics().height() <= room.height();
}

bool comboboxfits(const QComboBox& box, const QString& text) {
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = box.isEditable();
    option.frame = box.hasFrame();
    option.subControls = QStyle::SC_All;
    const QRect room = box.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                   QStyle::SC_ComboBoxEditField, &box);
    const int margins = box.isEditable() ? 2 * lineeditmargin : 0;
    return fitsline(box.fontMetrics(), text, room.width() - margins);
}

// Whether the control shows this text whole as it stands (font, size, style).
bool showswhole(const QWidget& control, const QString& text) {
    const QString shown = visible(text);
    if (shown.isEmpty())
        return true;
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return labelfits(*label, shown);
    if (const auto* box = qobject_cast<const QGroupBox*>(&control))
        return titlefits(*box, shown);
    if (const auto* button = qobject_cast<const QPushButton*>(&control))
        return buttonfits(*button, shown);
    if (const auto* field = qobject_cast<const QLineEdit*>(&control))
        return lineeditfits(*field, shown);
    if (const auto* box = qobject_cast<const QComboBox*>(&control))
        return comboboxfits(*box, shown);
    return true;
}

// Every text the control must show: the one it holds, its list entries, the mustshow ones.
QStringList textsof(const QWidget& control) {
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
    texts << control.property(textsproperty).toStringList();
    texts.removeAll(QString());
    texts.removeDuplicates();
    return texts;
}

bool fitsall(const QWidget& control, const QStringList& texts) {
    for (const QString& text : texts)
        if (!showswhole(control, text))
            return false;
    return true;
}

// Children keep the font they have when their container's font steps down.
void pinchildfonts(QWidget& container) {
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
bool placefree(const QWidget& control, const QRect& place) {
    const QWidget* parent = control.parentWidget();
    if (!parent)
        return false;
    if (!parent->rect().adjusted(edgegap, edgegap, -edgegap, -edgegap).contains(place))
        return false;
    for (QObject* object : parent->children()) {
        auto* other = qobject_cast<QWidget*>(object);
        if (!other || other == &control || other->isWindow())
            continue;
        const QRect taken =
            other->geometry().adjusted(-neighbourgap, -neighbourgap, neighbourgap, neighbourgap);
        if (taken.intersects(place))
            return false;
    }
    return true;
}

// Grows the control one pixel at a time along one edge while there is room, until it fits.
bool grow(QWidget& control, const QStringList& texts, bool downwards) {
    if (fitsall(control, texts))
        return true;
    for (;;) {
        QRect next = control.geometry();
        if (downwards)
            next.setBottom(next.bottom() + 1);
        else
            next.setRight(next.right() + 1);
        if (!placefree(control, next))
            return false;
        control.setGeometry(next);
        if (fitsall(control, texts))
            return true;
    }
}

void fit(QWidget& control) {
    const QStringList texts = textsof(control);
    if (texts.isEmpty() || fitsall(control, texts))
        return;
    if (qobject_cast<QGroupBox*>(&control))
        pinchildfonts(control);
    QFont font = control.font();
    const double designed = font.pointSizeF();
    const double floor = std::floor(designed * smallestshare / fontstep) * fontstep;
    for (double size = designed - fontstep; size >= floor; size -= fontstep) {
        font.setPointSizeF(size);
        control.setFont(font);
        if (fitsall(control, texts))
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

void mustshow(QWidget& control, const QStringList& texts) {
    control.setProperty(textsproperty, texts);
}

void fittexts(QWidget& top) {
    fit(top);
    // A combo box's own line edit follows the box.
    if (qobject_cast<QComboBox*>(&top))
        return;
    for (QObject* object : top.children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow())
            fittexts(*child);
    }
}

} // namespace vantorello
