#pragma once
// The intrinsic control kinds. Each declares VB's properties and the events it adds to
// those of Control. Design-time-only properties (MultiLine, Sorted, Style, MultiSelect)
// are set in the form's build() step.

#include <forms/boxlines.h>
#include <forms/control.h>
#include <forms/picture.h>

#include <QStringList>

#include <memory>

class QTimer;

namespace forms {

class ListRows;

class Label : public Control {
public:
    using Control::Control;
    QString typeName() const override { return QStringLiteral("Label"); }
    QString Caption() const;
    void setCaption(const QString &value);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool value);
    int Alignment() const { return m_alignment; } // vbLeftJustify, vbRightJustify, vbCenter
    void setAlignment(int value);
    bool WordWrap() const;
    void setWordWrap(bool value);
    int BackStyle() const { return m_backStyle; } // 0 transparent, 1 opaque
    void setBackStyle(int value);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int value);
    bool UseMnemonic() const { return m_useMnemonic; }
    void setUseMnemonic(bool value);
    void setBackColor(long color) override;
    // A one-line caption too long for the label ends in "..." on the screen; Caption
    // keeps the whole text.
    void setEndEllipsis(bool value);

protected:
    QWidget *createWidget(QWidget *parent) override;
    void widgetCreated() override;
    bool clicksOnRelease() const override { return true; }
    const PropertyTable &properties() const override;

private:
    void showCaption();
    void fitToText();
    QString m_caption;
    bool m_autoSize = false;
    int m_alignment = 0;
    int m_backStyle = 1;
    int m_borderStyle = 0;
    bool m_useMnemonic = true;
    bool m_endEllipsis = false;
};

class TextBox : public Control {
public:
    using Control::Control;
    QString typeName() const override { return QStringLiteral("TextBox"); }
    // Multi-line text uses CR LF between lines, as VB's does; the line ends of
    // a text set keep their own sequence (CR LF, lone CR or LF) while their
    // lines stand, and the text's characters come back as set.
    QString Text() const;
    void setText(const QString &value); // raises Change when the text changes
    bool MultiLine() const { return m_multiLine; }
    void setMultiLine(bool value);
    int ScrollBars() const { return m_scrollBars; } // 0 none, 1 horizontal, 2 vertical, 3 both
    void setScrollBars(int value);
    bool Locked() const;
    void setLocked(bool value);
    int MaxLength() const { return m_maxLength; }
    void setMaxLength(int value);
    QString PasswordChar() const { return m_passwordChar; }
    void setPasswordChar(const QString &value);
    int Alignment() const { return m_alignment; }
    void setAlignment(int value);
    bool HideSelection() const { return m_hideSelection; }
    void setHideSelection(bool value) { m_hideSelection = value; }
    // Selection in characters of Text (CR LF counts two).
    int SelStart() const;
    void setSelStart(int value);
    int SelLength() const;
    void setSelLength(int value);
    QString SelText() const;
    void setSelText(const QString &value);

    std::function<void()> onChange;

protected:
    QWidget *createWidget(QWidget *parent) override;
    void widgetCreated() override;
    const PropertyTable &properties() const override;

private:
    QWidget *buildEditor(QWidget *parent);
    bool m_multiLine = false;
    int m_scrollBars = 0;
    int m_maxLength = 0;
    QString m_passwordChar;
    int m_alignment = 0;
    bool m_hideSelection = true;
    bool m_settingText = false;
    GivenLines m_given; // the multi-line text as last set
};

class CommandButton : public Control {
public:
    using Control::Control;
    QString typeName() const override { return QStringLiteral("CommandButton"); }
    QString Caption() const;
    void setCaption(const QString &value);
    // Enter clicks the Default button, Escape the Cancel button.
    bool Default() const { return m_default; }
    void setDefault(bool value);
    bool Cancel() const { return m_cancel; }
    void setCancel(bool value) { m_cancel = value; }
    bool Value() const { return false; }
    void setValue(bool value); // True clicks the button
    forms::Picture Picture() const { return m_picture; }
    void setPicture(const forms::Picture &value);

protected:
    QWidget *createWidget(QWidget *parent) override;
    void widgetCreated() override;
    const PropertyTable &properties() const override;

private:
    bool m_default = false;
    bool m_cancel = false;
    forms::Picture m_picture;
};

class CheckBox : public Control {
public:
    using Control::Control;
    QString typeName() const override { return QStringLiteral("CheckBox"); }
    QString Caption() const;
    void setCaption(const QString &value);
    int Value() const; // vbUnchecked, vbChecked, vbGrayed
    void setValue(int value); // raises Click when the value changes

protected:
    QWidget *createWidget(QWidget *parent) override;
    const PropertyTable &properties() const override;

private:
    bool m_settingValue = false;
};

// Option buttons form one group per container. The group is one Tab stop: Tab
// enters its selected option (any of them while none is selected), and the
// arrow keys move to the group's next or previous option and select it.
class OptionButton : public Control {
public:
    using Control::Control;
    QString typeName() const override { return QStringLiteral("OptionButton"); }
    QString Caption() const;
    void setCaption(const QString &value);
    bool Value() const;
    void setValue(bool value); // raises Click when it becomes selected
    bool TabStop() const override;
    void setTabStop(bool value) override;

protected:
    QWidget *createWidget(QWidget *parent) override;
    void widgetCreated() override;
    const PropertyTable &properties() const override;

private:
    bool m_settingValue = false;
    bool m_tabStop = true;
};

class Frame : public Control {
public:
    using Control::Control;
    QString typeName() const override { return QStringLiteral("Frame"); }
    QString Caption() const;
    void setCaption(const QString &value);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int value);
    QWidget *containerWidget() const override { return widget(); }

protected:
    QWidget *createWidget(QWidget *parent) override;
    bool clicksOnRelease() const override { return true; }
    const PropertyTable &properties() const override;

private:
    int m_borderStyle = 1;
};

class ListModel;

// What list and combo boxes share: the items with their data, kept in sort
// order when Sorted.
class ListControl : public Control {
public:
    // Adds an item at index, or at the end (or in sort order when Sorted) for -1.
    virtual void AddItem(const QString &item, int index = -1) = 0;
    virtual void RemoveItem(int index) = 0;
    virtual void Clear() = 0;
    int ListCount() const;
    QString List(int index) const;
    long ItemData(int index) const;
    void setItemData(int index, long value);
    // Where the last AddItem put its item; -1 after RemoveItem and Clear.
    int NewIndex() const;
    bool Sorted() const;
    void setSorted(bool value);

protected:
    using Control::Control;
    // A new widget's items: none yet, unsorted.
    void attachList(ListModel *model);
    void checkRow(int row) const; // 381 for a row outside the items
    std::optional<vb::Variant> callMember(const QString &member,
                                          const QList<vb::Variant> &args) override;

    ListModel *m_model = nullptr; // while the form is loaded
    bool m_sorted = false;
    int m_newIndex = -1;
};

class ListBox : public ListControl {
public:
    ListBox(ControlHost *host, const QString &name);
    ~ListBox() override;
    QString typeName() const override { return QStringLiteral("ListBox"); }

    void AddItem(const QString &item, int index = -1) override;
    void RemoveItem(int index) override;
    void Clear() override;
    // List(i) reads and replaces an item's text in place (a sorted list is not re-sorted).
    void setList(int index, const QString &value);
    // Setting an item raises Click every time, also for the current item; -1 raises none.
    int ListIndex() const;
    void setListIndex(int index);
    int TopIndex() const;
    void setTopIndex(int index);
    QString Text() const;
    int MultiSelect() const; // 0 none, 1 simple, 2 extended
    void setMultiSelect(int value);
    bool Selected(int index) const;
    void setSelected(int index, bool value);
    int SelCount() const;
    // The item under a point in twips (client coordinates), -1 for none.
    int ItemAt(double x, double y) const;
    // 0 standard, 1 check boxes (set in build()). With check boxes Selected(i) is
    // item i's check mark, and a change of it, by the user or by code, raises ItemCheck.
    int Style() const;
    void setStyle(int value);
    // The width (twips) that shows every item whole, hidden tails left out, with the
    // frame, the check boxes and room for the vertical scroll bar. Lists do not scroll
    // sideways unless asked to, so a window sizes its lists with this.
    double ContentWidth() const;
    // Items wider than the list scroll sideways under a horizontal scroll bar, as a list
    // given a horizontal extent does (off unless set in build(); hidden tails never show).
    bool ScrollsSideways() const;
    void setScrollsSideways(bool value);

    // A fill: from beginFill to its endFill the view catches up with added items
    // once (or as soon as a member needs it), not item by item. Fills nest.
    void beginFill();
    void endFill();

    // Many items at once, without a text of their own per item. NewIndex is -1 after each.
    // Adds every row of a block, in sort order when Sorted; the list shares the block.
    void AddRows(std::shared_ptr<const ListRows> rows);
    // Adds count items of source from first on with their ItemData, sharing their texts.
    void AddItemsFrom(const ListBox &source, int first, int count);
    void RemoveItems(int first, int count);
    // The first item from `from` on whose text begins with prefix; -1 when none.
    int FindPrefixed(QStringView prefix, int from = 0) const;
    // The block whose row item index shows (and that row), null for an item of its own.
    const ListRows *SharedRows(int index, int *row = nullptr) const;

    std::function<void(int Item)> onItemCheck;

protected:
    QWidget *createWidget(QWidget *parent) override;
    void widgetCreated() override;
    void widgetDestroying() override;
    const PropertyTable &properties() const override;
    std::optional<vb::Variant> callMember(const QString &member,
                                          const QList<vb::Variant> &args) override;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

// Holds a list box's view back while items are added (see ListBox::beginFill).
class ListFill {
public:
    explicit ListFill(ListBox &list) : m_list(list) { m_list.beginFill(); }
    ~ListFill() { m_list.endFill(); }
    ListFill(const ListFill &) = delete;
    ListFill &operator=(const ListFill &) = delete;

private:
    ListBox &m_list;
};

class ComboBox : public ListControl {
public:
    ComboBox(ControlHost *host, const QString &name);
    ~ComboBox() override;
    QString typeName() const override { return QStringLiteral("ComboBox"); }

    void AddItem(const QString &item, int index = -1) override;
    void RemoveItem(int index) override;
    void Clear() override;
    void setList(int index, const QString &value);
    int ListIndex() const;
    void setListIndex(int index); // raises Click every time it is set to an item
    QString Text() const;
    void setText(const QString &value);
    int Style() const; // 0 drop-down combo, 1 simple combo, 2 drop-down list
    void setStyle(int value);
    // Locked: the user can neither type nor choose another item.
    bool Locked() const;
    void setLocked(bool value);
    int SelStart() const;
    void setSelStart(int value);
    int SelLength() const;
    void setSelLength(int value);

    std::function<void()> onChange;
    std::function<void()> onDropDown;

protected:
    QWidget *createWidget(QWidget *parent) override;
    void widgetCreated() override;
    void widgetDestroying() override;
    const PropertyTable &properties() const override;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

class ScrollBar : public Control {
public:
    ScrollBar(ControlHost *host, const QString &name, Qt::Orientation orientation);
    int Min() const;
    void setMin(int value);
    int Max() const;
    void setMax(int value);
    int Value() const;
    void setValue(int value); // raises Change when the value changes
    int SmallChange() const;
    void setSmallChange(int value);
    int LargeChange() const;
    void setLargeChange(int value);

    std::function<void()> onChange;
    std::function<void()> onScroll;

protected:
    QWidget *createWidget(QWidget *parent) override;
    const PropertyTable &properties() const override;

private:
    Qt::Orientation m_orientation;
    bool m_settingValue = false;
};

class HScrollBar : public ScrollBar {
public:
    HScrollBar(ControlHost *host, const QString &name) : ScrollBar(host, name, Qt::Horizontal) {}
    QString typeName() const override { return QStringLiteral("HScrollBar"); }
};

class VScrollBar : public ScrollBar {
public:
    VScrollBar(ControlHost *host, const QString &name) : ScrollBar(host, name, Qt::Vertical) {}
    QString typeName() const override { return QStringLiteral("VScrollBar"); }
};

class Image : public Control {
public:
    using Control::Control;
    QString typeName() const override { return QStringLiteral("Image"); }
    forms::Picture Picture() const { return m_picture; }
    void setPicture(const forms::Picture &value);
    bool Stretch() const { return m_stretch; }
    void setStretch(bool value);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int value);

protected:
    QWidget *createWidget(QWidget *parent) override;
    void widgetCreated() override;
    bool clicksOnRelease() const override { return true; }
    const PropertyTable &properties() const override;

private:
    void showPicture();
    forms::Picture m_picture;
    bool m_stretch = false;
    int m_borderStyle = 0;
};

// Line and Shape are drawn on their container; they take no focus and raise no events.
class Line : public Control {
public:
    using Control::Control;
    QString typeName() const override { return QStringLiteral("Line"); }
    double X1() const { return m_x1; }
    double Y1() const { return m_y1; }
    double X2() const { return m_x2; }
    double Y2() const { return m_y2; }
    void setX1(double v);
    void setY1(double v);
    void setX2(double v);
    void setY2(double v);
    long BorderColor() const { return m_borderColor; }
    void setBorderColor(long value);
    int BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(int value);
    int BorderStyle() const { return m_borderStyle; } // 0 transparent .. 6 inside solid
    void setBorderStyle(int value);

protected:
    QWidget *createWidget(QWidget *parent) override;
    void widgetCreated() override;
    const PropertyTable &properties() const override;

private:
    friend class LineWidget;
    int m_borderStyle = 1;
    void place();
    double m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
    long m_borderColor = 0x80000008;
    int m_borderWidth = 1;
};

class Shape : public Control {
public:
    using Control::Control;
    QString typeName() const override { return QStringLiteral("Shape"); }
    // VB's Shape property (a member cannot share the class name).
    // 0 rectangle, 1 square, 2 oval, 3 circle, 4 rounded rectangle, 5 rounded square
    int shape() const { return m_shape; }
    void setShape(int value);
    int FillStyle() const { return m_fillStyle; } // 0 solid, 1 transparent
    void setFillStyle(int value);
    long FillColor() const { return m_fillColor; }
    void setFillColor(long value);
    long BorderColor() const { return m_borderColor; }
    void setBorderColor(long value);
    int BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(int value);
    int BackStyle() const { return m_backStyle; } // 0 transparent, 1 opaque
    void setBackStyle(int value);
    long BackColor() const override { return m_shapeBackColor; }
    void setBackColor(long value) override;

protected:
    QWidget *createWidget(QWidget *parent) override;
    void widgetCreated() override;
    const PropertyTable &properties() const override;

private:
    friend class ShapeWidget;
    int m_shape = 0;
    int m_fillStyle = 1;
    long m_fillColor = 0;
    long m_borderColor = 0x80000008;
    int m_borderWidth = 1;
    int m_backStyle = 0;
    long m_shapeBackColor = 0x80000005;
};

class Timer : public Control {
public:
    using Control::Control;
    ~Timer() override;
    QString typeName() const override { return QStringLiteral("Timer"); }
    int Interval() const { return m_interval; } // milliseconds; 0 stops the timer
    void setInterval(int value);
    bool Enabled() const override { return m_enabled; }
    void setEnabled(bool value) override;

    std::function<void()> onTimer;

protected:
    QWidget *createWidget(QWidget *parent) override;
    void widgetCreated() override;
    void widgetDestroying() override;
    const PropertyTable &properties() const override;

private:
    void restart();
    int m_interval = 0;
    bool m_enabled = true;
    bool m_running = false;
    QTimer *m_timer = nullptr;
};

// The collation of sorted lists: case-insensitive, blank before punctuation (by character
// code) before digits before letters. Returns <0, 0 or >0.
int compareListKeys(QStringView a, QStringView b);
// The weight of one UTF-16 unit in that collation: compareListKeys compares texts unit
// by unit by these weights, the shorter text first when one begins the other.
quint32 listSortWeight(char16_t unit);
// A key whose plain binary order is the list collation.
QString listSortKey(const QString &text);

} // namespace forms
