#pragma once
// Control arrays: index-addressed families of one control kind, gaps allowed.
//
//   ControlArray<OptionButton> optKind{this, "optKind", {0, 1, 2}};   // design elements
//   build(): optKind.onEach([this](OptionButton &o, int Index) {
//                o.onClick = [this, Index] { optKind_Click(Index); }; });
//            optKind(0).setCaption("Sub");
//   code:    optKind.Load(3);  optKind(3).setVisible(true);  optKind.Unload(3);
//
// Load copies the design properties of the lowest element except Visible (False), as VB
// does. Elements loaded at run time go away when the form unloads.

#include <forms/control.h>

#include <map>

namespace forms {

class ControlArrayBase {
public:
    ControlArrayBase(ControlHost *host, const QString &name);
    virtual ~ControlArrayBase();
    ControlArrayBase(const ControlArrayBase &) = delete;
    ControlArrayBase &operator=(const ControlArrayBase &) = delete;

    QString Name() const { return m_name; }
    int Count() const { return int(m_elements.size()); }
    int LBound() const;
    int UBound() const;
    bool exists(int index) const;
    std::vector<int> indexes() const;
    void Load(int index);   // 360 when the element exists
    void Unload(int index); // 340 when missing, 362 for a design element
    Control &element(int index) const; // 340 when missing

protected:
    virtual std::unique_ptr<Control> makeElement() = 0;
    virtual void wireElement(Control &element, int index) = 0;
    void addElement(int index, bool design);

private:
    friend class ControlHost;
    void discardRuntimeElements();
    struct Element {
        std::unique_ptr<Control> control;
        bool design = false;
    };
    ControlHost *m_host;
    QString m_name;
    std::map<int, Element> m_elements;
};

template <class T>
class ControlArray : public ControlArrayBase {
public:
    // Extra arguments go to each element's constructor (a Menu's parent menu).
    template <class... Extra>
    ControlArray(ControlHost *host, const QString &name, std::vector<int> designIndexes = {0},
                 Extra &...extra)
        : ControlArrayBase(host, name)
        , m_make([host, name, &extra...] { return std::make_unique<T>(host, name, extra...); })
    {
        for (int i : designIndexes)
            addElement(i, true);
    }

    T &operator()(int index) const { return static_cast<T &>(element(index)); }
    T &operator[](int index) const { return (*this)(index); }
    // Connects each element's events, now and for elements loaded later.
    void onEach(std::function<void(T &, int Index)> wire)
    {
        m_wire = std::move(wire);
        for (int i : indexes())
            m_wire((*this)(i), i);
    }

protected:
    std::unique_ptr<Control> makeElement() override { return m_make(); }
    void wireElement(Control &element, int index) override
    {
        if (m_wire)
            m_wire(static_cast<T &>(element), index);
    }

private:
    std::function<std::unique_ptr<T>()> m_make;
    std::function<void(T &, int)> m_wire;
};

} // namespace forms
