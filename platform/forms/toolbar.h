#pragma once
// The common-controls Toolbar and ImageList.
//
//   build(): imgTools.ListImages().Add(1, "open", LoadPicture(App::Path() + "open.bmp"));
//            tbTools.setImageList(imgTools);
//            tbTools.Buttons().Add(1, "open", "", tbrDefault, "open");
//            tbTools.Buttons().Add(2, "", "", tbrSeparator);
//            auto &fav = tbTools.Buttons().Add(3, "fav", "", tbrDropdown, 2);
//            fav.ButtonMenus().Add(1, "", "First");
//            tbTools.onButtonClick = [this](ToolbarButton &Button) { tbTools_ButtonClick(Button); };
//
// Button indexes count separators and start at 1; button-menu items count from 1.
// ButtonDropDown runs before the drop-down menu shows, so it may change the ButtonMenus.
//
// From the keyboard the toolbar is one Tab stop: Left and Right (Home, End) move
// among its enabled buttons, Space or Enter clicks one, Down (Alt+Down, F4) opens a
// drop-down button's menu. A button that takes the focus shows its tooltip.

#include <forms/control.h>
#include <forms/picture.h>

#include <QMenu>
#include <QToolButton>

namespace forms {

class Toolbar;
class ToolbarButton;

constexpr int tbrDefault = 0;
constexpr int tbrCheck = 1;
constexpr int tbrButtonGroup = 2;
constexpr int tbrSeparator = 3;
constexpr int tbrPlaceholder = 4;
constexpr int tbrDropdown = 5;
constexpr int tbrUnpressed = 0;
constexpr int tbrPressed = 1;

class ImageList : public Control {
public:
    using Control::Control;
    QString typeName() const override { return QStringLiteral("ImageList"); }

    class ListImagesCollection {
    public:
        // index -1 appends; 35602 when the key is already used.
        void Add(int index, const QString &key, const forms::Picture &picture);
        void Add(const forms::Picture &picture) { Add(-1, {}, picture); }
        void Remove(const vb::Variant &indexOrKey);
        void Clear();
        int Count() const { return int(m_images.size()); }
        // 1-based index or key; 35601 "Element not found" when missing.
        forms::Picture Item(const vb::Variant &indexOrKey) const;
        int indexOf(const vb::Variant &indexOrKey) const; // 1-based, 0 when missing

    private:
        std::vector<std::pair<QString, forms::Picture>> m_images;
    };
    ListImagesCollection &ListImages() { return m_images; }
    const ListImagesCollection &ListImages() const { return m_images; }
    int ImageWidth() const { return m_imageWidth; } // pixels
    int ImageHeight() const { return m_imageHeight; }
    void setImageWidth(int value) { m_imageWidth = value; }
    void setImageHeight(int value) { m_imageHeight = value; }

protected:
    QWidget *createWidget(QWidget *parent) override;
    void widgetCreated() override;
    const PropertyTable &properties() const override;

private:
    ListImagesCollection m_images;
    int m_imageWidth = 16;
    int m_imageHeight = 16;
};

class ButtonMenu {
public:
    ButtonMenu(ToolbarButton &parent, const QString &key, const QString &text)
        : m_parent(parent), m_key(key), m_text(text) {}
    int Index() const; // 1-based position in its button's menu
    QString Key() const { return m_key; }
    QString Text() const { return m_text; }
    void setText(const QString &value) { m_text = value; }
    QString Tag() const { return m_tag; }
    void setTag(const QString &value) { m_tag = value; }
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool value) { m_enabled = value; }
    bool Visible() const { return m_visible; }
    void setVisible(bool value) { m_visible = value; }
    ToolbarButton &Parent() const { return m_parent; }

private:
    ToolbarButton &m_parent;
    QString m_key;
    QString m_text;
    QString m_tag;
    bool m_enabled = true;
    bool m_visible = true;
};

class ButtonMenusCollection {
public:
    explicit ButtonMenusCollection(ToolbarButton &button) : m_button(button) {}
    // index -1 (or Count+1) appends; 35600 for an index out of range.
    ButtonMenu &Add(int index = -1, const QString &key = {}, const QString &text = {});
    void Remove(const vb::Variant &indexOrKey);
    void Clear();
    int Count() const { return int(m_items.size()); }
    ButtonMenu &Item(const vb::Variant &indexOrKey) const; // 1-based or key
    ButtonMenu &operator()(int index) const { return Item(index); }
    int indexOf(const ButtonMenu *item) const;

private:
    ToolbarButton &m_button;
    std::vector<std::unique_ptr<ButtonMenu>> m_items;
};

class ToolbarButton {
public:
    ToolbarButton(Toolbar &toolbar, const QString &key, int style);
    ~ToolbarButton();
    int Index() const; // 1-based, separators counted
    QString Key() const { return m_key; }
    QString Caption() const { return m_caption; }
    void setCaption(const QString &value);
    int Style() const { return m_style; }
    QString Tag() const { return m_tag; }
    void setTag(const QString &value) { m_tag = value; }
    QString ToolTipText() const { return m_toolTip; }
    void setToolTipText(const QString &value);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool value);
    bool Visible() const { return m_visible; }
    void setVisible(bool value);
    int Value() const { return m_value; } // tbrUnpressed, tbrPressed
    void setValue(int value);
    vb::Variant Image() const { return m_image; } // 1-based index or key into the ImageList
    void setImage(const vb::Variant &value);
    ButtonMenusCollection &ButtonMenus() { return m_menus; }
    // Off: the drop-down shows each item's text as written, an "&" included (code
    // texts); on (the default), "&" marks the access key as in any menu.
    void setMenuUsesMnemonic(bool value) { m_menuUsesMnemonic = value; }
    Toolbar &Parent() const { return m_toolbar; }
    // Platform side: the button widget while loaded (null for separators).
    QToolButton *button() const { return m_button; }

private:
    friend class Toolbar;
    void createWidget(QWidget *bar);
    void refresh();
    void fillMenu();
    void fillMenuPage(QMenu *menu, int first);
    Toolbar &m_toolbar;
    QString m_key;
    int m_style;
    QString m_caption;
    QString m_tag;
    QString m_toolTip;
    bool m_enabled = true;
    bool m_visible = true;
    int m_value = 0;
    bool m_menuUsesMnemonic = true;
    vb::Variant m_image;
    ButtonMenusCollection m_menus;
    QPointer<QWidget> m_widget;
    QPointer<QToolButton> m_button;
    QPointer<QMenu> m_menu;
};

class Toolbar : public Control {
public:
    Toolbar(ControlHost *host, const QString &name);
    ~Toolbar() override;
    QString typeName() const override { return QStringLiteral("Toolbar"); }

    class ButtonsCollection {
    public:
        explicit ButtonsCollection(Toolbar &toolbar) : m_toolbar(toolbar) {}
        // index -1 appends; image is a 1-based index or key into the ImageList (Empty: none).
        ToolbarButton &Add(int index = -1, const QString &key = {}, const QString &caption = {},
                           int style = tbrDefault, const vb::Variant &image = {});
        void Remove(const vb::Variant &indexOrKey);
        void Clear();
        int Count() const;
        ToolbarButton &Item(const vb::Variant &indexOrKey) const; // 35601 when missing
        ToolbarButton &operator()(int index) const { return Item(index); }
        ToolbarButton &operator()(const QString &key) const { return Item(key); }

    private:
        Toolbar &m_toolbar;
    };
    ButtonsCollection &Buttons() { ensureLoaded(); return m_buttonsApi; }
    ImageList *imageList() const { return m_imageList; }
    void setImageList(ImageList &list);
    bool ShowTips() const { return m_showTips; }
    void setShowTips(bool value) { m_showTips = value; }

    std::function<void(ToolbarButton &Button)> onButtonClick;
    std::function<void(ToolbarButton &Button)> onButtonDropDown;
    std::function<void(ButtonMenu &ButtonMenu)> onButtonMenuClick;

protected:
    QWidget *createWidget(QWidget *parent) override;
    void widgetCreated() override;
    void widgetDestroying() override;
    const PropertyTable &properties() const override;

private:
    friend class ToolbarButton;
    friend class ButtonsCollection;
    void relayout();
    int indexOf(const ToolbarButton *button) const;
    // The buttons the keys move among, in order.
    std::vector<ToolbarButton *> keyButtons() const;
    void moveKeyFocus(ToolbarButton &from, int key);
    // The Tab stop: the button last reached by the keys while it can take the focus,
    // else the first button that can.
    void updateTabStop();
    ToolbarButton *m_tabButton = nullptr;
    ButtonsCollection m_buttonsApi{*this};
    std::vector<std::unique_ptr<ToolbarButton>> m_buttons;
    ImageList *m_imageList = nullptr;
    bool m_showTips = true;
};

} // namespace forms
