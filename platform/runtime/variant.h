#pragma once
// VB's Variant: a tagged value with VB's types and conversions.
// A Date is held as VB holds it: days since 30 December 1899, the fraction
// being the time of day. Conversions follow conversions.h (CStr, CDbl, ...).
#include <QDateTime>
#include <QString>
#include <concepts>
#include <memory>

namespace vb {

class Dispatch;

class Variant {
public:
    enum class VarType {
        Empty = 0,
        Null = 1,
        Integer = 2,
        Long = 3,
        Single = 4,
        Double = 5,
        Currency = 6,
        Date = 7,
        String = 8,
        Object = 9,
        Error = 10,
        Boolean = 11
    };

    Variant() = default;
    Variant(bool value);
    Variant(int value);                 // Long
    Variant(long value);                // Long when it fits, else Double
    Variant(long long value);           // Long when it fits, else Double
    Variant(unsigned int value);        // Long when it fits, else Double
    Variant(unsigned long value);       // Long when it fits, else Double
    Variant(double value);
    Variant(const QString &value);
    Variant(const char *value);
    Variant(const QDateTime &value);    // Date
    Variant(std::shared_ptr<Dispatch> object);
    template <class T>
        requires std::derived_from<T, Dispatch>
    Variant(std::shared_ptr<T> object) : Variant(std::shared_ptr<Dispatch>(std::move(object)))
    {
    }

    static Variant null();
    static Variant integer(qint16 value);
    static Variant single(float value);
    static Variant currency(double value);          // rounded to 4 decimals
    static Variant date(double oleDate);            // days since 1899-12-30
    static Variant errorValue(int number);          // CVErr(number)

    VarType type() const { return m_type; }
    bool isEmpty() const { return m_type == VarType::Empty; }
    bool isNull() const { return m_type == VarType::Null; }
    bool isObject() const { return m_type == VarType::Object; }
    bool isString() const { return m_type == VarType::String; }
    // Holds a number (Integer, Long, Single, Double, Currency, Boolean excluded).
    bool isNumeric() const;

    QString toString() const;   // CStr
    double toDouble() const;    // CDbl
    qint32 toLong() const;      // CLng
    bool toBool() const;        // CBool
    QDateTime toDateTime() const;   // CDate
    std::shared_ptr<Dispatch> toObject() const;    // raises 424 when no object

    // The raw parts, for the conversion code.
    double numberValue() const { return m_number; }
    const QString &stringValue() const { return m_string; }
    const std::shared_ptr<Dispatch> &objectValue() const { return m_object; }

    // VB's "=": numbers compare as numbers, texts as binary texts, a numeric
    // text against a number as numbers; Empty equals 0 and ""; Null equals nothing.
    friend bool operator==(const Variant &a, const Variant &b);

private:
    VarType m_type = VarType::Empty;
    double m_number = 0;    // every numeric type, Boolean (-1/0), Date, Error
    QString m_string;
    std::shared_ptr<Dispatch> m_object;
};

using VarType = Variant::VarType;

// Date <-> VB's serial date number.
double toOleDate(const QDateTime &value);
QDateTime fromOleDate(double oleDate);

} // namespace vb
