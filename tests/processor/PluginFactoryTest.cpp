// Reads the factory records straight from the built plug-in library, as a VST3 host's
// scanner does: no JUCE in between.

#include <gtest/gtest.h>

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/vsttypes.h"

#include <dlfcn.h>

#include <cstring>
#include <string>

using namespace Steinberg;

namespace
{
// Text fields are copied up to their width and the rest is zero.
template <std::size_t N> void expectField (const char8 (&field)[N], const std::string& text)
{
    ASSERT_LT (text.size(), N);
    EXPECT_EQ (std::string (field, strnlen (field, N)), text);
    for (std::size_t i = text.size(); i < N; ++i)
        ASSERT_EQ (field[i], 0) << "byte " << i << " after \"" << text << "\"";
}

template <std::size_t N> void expectField (const char16 (&field)[N], const std::string& text)
{
    ASSERT_LT (text.size(), N);
    for (std::size_t i = 0; i < text.size(); ++i)
        ASSERT_EQ (field[i], static_cast<char16> (text[i])) << "character " << i << " of \"" << text << "\"";
    for (std::size_t i = text.size(); i < N; ++i)
        ASSERT_EQ (field[i], 0) << "character " << i << " after \"" << text << "\"";
}

std::string uidString (const TUID uid)
{
    char8 text[33] = {};
    FUID::fromTUID (uid).toString (text);
    return text;
}

template <typename Info> void fillWithGarbage (Info& info)
{
    std::memset (static_cast<void*> (&info), 0xA5, sizeof (info));
}

class PluginFactoryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        handle = dlopen (VELA_PLUGIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE (handle, nullptr) << dlerror();
        auto moduleEntry = reinterpret_cast<bool (*) (void*)> (dlsym (handle, "ModuleEntry"));
        moduleExit = reinterpret_cast<bool (*)()> (dlsym (handle, "ModuleExit"));
        auto getFactory = reinterpret_cast<IPluginFactory* (*)()> (dlsym (handle, "GetPluginFactory"));
        ASSERT_NE (moduleEntry, nullptr);
        ASSERT_NE (moduleExit, nullptr);
        ASSERT_NE (getFactory, nullptr);
        ASSERT_TRUE (moduleEntry (handle));
        entered = true;
        factory = getFactory();
        ASSERT_NE (factory, nullptr);
    }

    void TearDown() override
    {
        if (factory != nullptr)
            factory->release();
        if (entered)
        {
            EXPECT_TRUE (moduleExit());
        }
        if (handle != nullptr)
            dlclose (handle);
    }

    template <typename Interface> Interface* query()
    {
        void* result = nullptr;
        if (factory->queryInterface (Interface::iid, &result) != kResultOk)
            return nullptr;
        return static_cast<Interface*> (result);
    }

    void* handle = nullptr;
    bool (*moduleExit)() = nullptr;
    bool entered = false;
    IPluginFactory* factory = nullptr;
};

struct ExpectedClass
{
    const char* category;
    // The SDK's own string form of the class ID. On Linux the SDK lays a UID's bytes out
    // in its non-COM order, so these read as the two words, then "BrndVdyn" in hex; on
    // Windows the same IDs have their first eight bytes in little-endian groups.
    const char* uid;
};

const ExpectedClass expectedClasses[] = {
    {"Audio Module Class", "ABCDEF019182FAEB42726E645664796E"},
    {"Component Controller Class", "ABCDEF011234ABCD42726E645664796E"},
};
} // namespace

TEST_F (PluginFactoryTest, FactoryInfoNamesTheVendorAndUnicodeClasses)
{
    PFactoryInfo info;
    fillWithGarbage (info);
    ASSERT_EQ (factory->getFactoryInfo (&info), kResultOk);
    expectField (info.vendor, "Brindle");
    expectField (info.url, "");
    expectField (info.email, "");
    EXPECT_EQ (info.flags, 16); // PFactoryInfo::kUnicode alone
    EXPECT_EQ (factory->countClasses(), 2);
}

TEST_F (PluginFactoryTest, ClassRecordsInAllThreeForms)
{
    auto* factory2 = query<IPluginFactory2>();
    auto* factory3 = query<IPluginFactory3>();
    ASSERT_NE (factory2, nullptr);
    ASSERT_NE (factory3, nullptr);

    for (int32 i = 0; i < 2; ++i)
    {
        const ExpectedClass& e = expectedClasses[i];
        SCOPED_TRACE (e.category);

        PClassInfo basic;
        fillWithGarbage (basic);
        ASSERT_EQ (factory->getClassInfo (i, &basic), kResultOk);
        EXPECT_EQ (uidString (basic.cid), e.uid);
        EXPECT_EQ (basic.cardinality, PClassInfo::kManyInstances);
        expectField (basic.category, e.category);
        expectField (basic.name, "Vela-Dyn");

        // The 8-bit and the 16-bit extended forms carry the same values.
        const auto expectExtendedEntry = [&e] (const auto& info)
        {
            EXPECT_EQ (uidString (info.cid), e.uid);
            EXPECT_EQ (info.cardinality, 0x7FFFFFFF);
            expectField (info.category, e.category);
            expectField (info.name, "Vela-Dyn");
            EXPECT_EQ (info.classFlags, 0u);
            expectField (info.subCategories, "Fx");
            expectField (info.vendor, "Brindle");
            expectField (info.version, "0.1.0");
            // The SDK version the library is really built with.
            expectField (info.sdkVersion, kVstVersionString);
        };

        PClassInfo2 info;
        fillWithGarbage (info);
        ASSERT_EQ (factory2->getClassInfo2 (i, &info), kResultOk);
        expectExtendedEntry (info);

        PClassInfoW wide;
        fillWithGarbage (wide);
        ASSERT_EQ (factory3->getClassInfoUnicode (i, &wide), kResultOk);
        expectExtendedEntry (wide);
    }

    factory3->release();
    factory2->release();
}
