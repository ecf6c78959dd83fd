#pragma once
// Property and Properties of a component or a designer control.
//
// A designer property keeps the text its file stored ("value" as written after "=", with a
// trailing comment such as  -1  'True). Value converts that text: a quoted text gives a
// String, -1/0 with a 'True/'False comment a Boolean, a number a Long or Double, a
// reference to a text kept in the binary companion ($"file.frx":offset) that text, anything
// else (a picture's reference, a GUID) its text. Setting a value writes it back in the
// file's syntax (companiontext.h for texts, colours in hexadecimal, enumerated values with
// their names) and marks the owner changed.
#include <runtime/variant.h>

#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vbide {

// An owner that keeps its property values by name (a designer control).
class PropertyOwner {
public:
    virtual vb::Variant propertyValue(const QString &name) const = 0;
    virtual void setPropertyValue(const QString &name, const vb::Variant &value) = 0;

protected:
    ~PropertyOwner() = default;
};

class Property {
public:
    using Getter = std::function<vb::Variant()>;
    using Setter = std::function<void(const vb::Variant &)>;

    Property(QString name, Getter get, Setter set = {}, int numIndices = 0,
             std::function<vb::Variant(int)> indexed = {});
    // Read and written through its owner by name: small, for lists of many.
    Property(QString name, PropertyOwner *owner);

    QString Name() const { return m_name; }
    vb::Variant Value() const;                    // raises 438 when it cannot be read; 53, 75 or
                                                  // 321 for a text whose record cannot be read
    void setValue(const vb::Variant &value);      // raises 383 "read-only" when it cannot be set
    int NumIndices() const { return m_numIndices; }
    vb::Variant IndexedValue(int index) const;    // raises 9 outside 0..count-1

private:
    struct Accessors {
        Getter get;
        Setter set;
        std::function<vb::Variant(int)> indexed;
    };
    QString m_name;
    PropertyOwner *m_owner = nullptr;
    std::unique_ptr<Accessors> m_accessors; // without an owner
    int m_numIndices = 0;
};

class Properties {
public:
    int Count() const { return int(m_items.size()); }
    Property *Item(int position);          // 1-based; raises 9
    Property *Item(const QString &name);   // any case; raises 5 when missing
    Property *find(const QString &name);   // nullptr when missing
    void add(Property property) { m_items.push_back(std::move(property)); }
    void clear() { m_items.clear(); }

private:
    std::deque<Property> m_items; // a property keeps its address

};

// Conversion between a stored property text and a value.
vb::Variant valueFromFileText(const QString &text);
QString fileTextFromValue(const vb::Variant &value);
// Whether a stored text is a Long written in hexadecimal, as colours are ("&H8000000F&").
bool isHexLong(QStringView text);
// A whole number as VB writes a colour: "&H" and eight hexadecimal digits and "&"
// ("&H000000FF&", "&H8000000F&"); nothing for a value that is no 32-bit whole number.
std::optional<QString> hexLongFileText(const vb::Variant &value);

// A value typed as text and given to a property whose value now is `current`, converted as
// the IDE converts it: to a Boolean ("True", "False", -1, 0) or a number when the property
// holds one (error 380 "Invalid property value" when the text is no such value), else the
// text itself.
vb::Variant valueForProperty(const vb::Variant &current, const QString &text);

} // namespace vbide
