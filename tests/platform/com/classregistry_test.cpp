#include <com/classregistry.h>
#include <runtime/vberror.h>

#include "qtprinters.h"

#include <gtest/gtest.h>

namespace {

// A small automation object: one property and one method.
class Counter : public vb::Dispatch {
public:
    QString typeName() const override { return "Counter"; }
    vb::Variant getProperty(const QString &name) override
    {
        if (vb::sameMember(name, "Value"))
            return m_value;
        return Dispatch::getProperty(name);
    }
    void setProperty(const QString &name, const vb::Variant &value) override
    {
        if (!vb::sameMember(name, "Value"))
            return Dispatch::setProperty(name, value);
        m_value = value.toLong();
    }
    vb::Variant call(const QString &member, const QList<vb::Variant> &args) override
    {
        if (!vb::sameMember(member, "Add"))
            return Dispatch::call(member, args);
        if (args.size() != 1)
            vb::raiseError(450);
        m_value += args[0].toLong();
        return m_value;
    }

private:
    int m_value = 0;
};

TEST(ClassRegistry, CreatesByProgIdAndCallsByName)
{
    com::ClassRegistry registry;
    int made = 0;
    registry.registerClass("Tolvan.Counter", [&made] {
        ++made;
        return std::make_shared<Counter>();
    });
    const vb::Variant object = com::CreateObject(registry, "tolvan.COUNTER");
    ASSERT_EQ(object.type(), vb::VarType::Object);
    const auto counter = object.toObject();
    EXPECT_EQ(counter->typeName(), "Counter");
    counter->setProperty("value", 5);
    EXPECT_EQ(counter->call("ADD", {3}).toLong(), 8);
    EXPECT_EQ(counter->getProperty("Value").toLong(), 8);
    EXPECT_NE(registry.create("Tolvan.Counter"), counter);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(registry.progIds(), QStringList({"Tolvan.Counter"}));
    try {
        counter->call("Reset", {});
        ADD_FAILURE() << "no error";
    } catch (const vb::VbError &e) {
        EXPECT_EQ(e.number(), 438);
    }
}

TEST(ClassRegistry, UnknownProgIdRaises429)
{
    com::ClassRegistry registry;
    registry.registerClass("Null.Maker", [] { return std::shared_ptr<vb::Dispatch>(); });
    for (const char *progId : {"Scripting.FileSystemObject", "", "Null.Maker"}) {
        SCOPED_TRACE(progId);
        try {
            com::CreateObject(registry, progId);
            ADD_FAILURE() << "no error";
        } catch (const vb::VbError &e) {
            EXPECT_EQ(e.number(), 429);
            EXPECT_EQ(e.description(), "ActiveX component can't create object");
        }
    }
    registry.unregisterClass("null.maker");
    EXPECT_FALSE(registry.isRegistered("Null.Maker"));
}

} // namespace
