/*
 * Exercises ComponentRegistry end to end with the test server. It covers what registration writes,
 * creating objects by ProgID or class id, failure results, the thread rules for apartment and free
 * objects, late-bound calls through DispatchDriver, unregistering, unloading libraries and how
 * CreateObject picks its registry from the context. Further tests check that ComponentStore's text
 * format round-trips, that a damaged file is neither used nor overwritten, that concurrent writers
 * lose no update, and how the regcomp program answers its command line in the per-user store. Each
 * fixture test calls ComInit and uses its own store file, so no test sees another's registrations.
 */
#include "framework/core/AppContext.h"
#include "framework/core/ComInit.h"
#include "framework/core/ComponentRegistry.h"
#include "framework/core/DispatchDriver.h"
#include "framework/core/FileIO.h"
#include "framework/core/Process.h"

#include "tests/common/BuildTree.h"
#include "tests/common/TestHome.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <thread>

using namespace fw;

namespace {

constexpr const char* kGaugeId = "{9A424B47-D057-4EFD-9EDE-E52115B9D25F}";
constexpr const char* kLibId = "{622341B5-9F1B-4C7E-BCEF-A17103CF1366}";

// realpath resolves symlinks and relative parts; when it fails the input comes back unchanged, so
// a comparison still shows the path.
std::string RealPath(const std::string& path) {
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) ? std::string(buf) : path;
}

// A failed read is ignored and gives an empty string; this is used to compare the store file byte
// for byte.
std::string ReadText(const std::string& path) {
    std::vector<uint8_t> bytes;
    ReadFileBytes(path, bytes);
    return std::string(bytes.begin(), bytes.end());
}

// Each test registers the test server into a store of its own.
class Components : public ::testing::Test {
protected:
    void SetUp() override {
        ComInit();
        m_storePath = testing_support::MakeTempFolder("store") + "/Components.conf";
        m_registry = std::make_unique<ComponentRegistry>(m_storePath);
    }
    void TearDown() override { ComUninit(); }

    void Register() {
        std::string error;
        // The error text is streamed into the failure message so a failed registration says why.
        ASSERT_EQ(m_registry->RegisterServer(ORVTESTSERVER_LIBRARY, &error), ComResult::Ok) << error;
    }

    DispatchPtr Create(const std::string& progId) {
        DispatchPtr object;
        std::string error;
        // EXPECT rather than ASSERT because an ASSERT cannot return from a function with a value;
        // on failure a null object comes back for the caller to check.
        EXPECT_EQ(m_registry->CreateObject(progId, object, &error), ComResult::Ok) << error;
        return object;
    }

    std::string m_storePath;
    std::unique_ptr<ComponentRegistry> m_registry;
};

TEST_F(Components, RegisteredServerIsCreatedByEachOfItsProgIds) {
    Register();
    // Versioned and version-independent ProgIDs both resolve, the match ignores case, and
    // FreeGauge is a second class of the same server.
    for (const char* progId : {"OrvTest.Gauge.1", "OrvTest.Gauge", "orvtest.gauge", "OrvTest.FreeGauge"}) {
        SCOPED_TRACE(progId);
        EXPECT_TRUE(Create(progId));
    }
    std::string classId;
    ASSERT_EQ(m_registry->ClassIdFromProgId("OrvTest.Gauge", classId), ComResult::Ok);
    EXPECT_EQ(classId, kGaugeId);
    auto entry = m_registry->FindClass(kGaugeId);
    ASSERT_TRUE(entry);
    // The registry stores the library's resolved path, not the path it was given.
    EXPECT_EQ(entry->library, RealPath(ORVTESTSERVER_LIBRARY));
    EXPECT_EQ(entry->threadingModel, "Apartment");
    EXPECT_EQ(entry->progId, "OrvTest.Gauge.1");
    EXPECT_EQ(entry->versionIndependentProgId, "OrvTest.Gauge");
    EXPECT_EQ(entry->typeLibId, kLibId);
    auto typeLib = m_registry->FindTypeLibrary(kLibId, "1.0");
    ASSERT_TRUE(typeLib);
    EXPECT_EQ(typeLib->name, "OrvTest 1.0 Type Library");
    // Registration also writes an AppID entry whose value is the type library id.
    EXPECT_EQ(m_registry->Store().Find("AppID\\OrvTest.so", "AppID"), std::optional<std::string>(kLibId));
}

TEST_F(Components, FailedCreationGivesItsResultAndNoObject) {
    Register();
    struct Case {
        const char* name;
        bool byClassId;
        ComResult expected;
    } cases[] = {
        {"OrvTest.Unknown", false, ComResult::ClassNotRegistered},
        {"", false, ComResult::InvalidClassString},
        {"9Lives.Object", false, ComResult::InvalidClassString},
        {"Has Blank.Object", false, ComResult::InvalidClassString},
        {"OrvTest.Broken", false, ComResult::Fail},
        {"{9A424B47-D057-4EFD-9EDE}", true, ComResult::InvalidClassString},
        {"{00000000-0000-0000-0000-000000000001}", true, ComResult::ClassNotRegistered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DispatchPtr object = Create("OrvTest.Gauge"); // a failed creation also drops what it held
        std::string error;
        ComResult r = c.byClassId ? m_registry->CreateObjectByClassId(c.name, object, &error)
                                  : m_registry->CreateObject(c.name, object, &error);
        EXPECT_EQ(r, c.expected);
        EXPECT_FALSE(object);
        // Every failure leaves an explanation in the error text.
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(Components, ClassWhoseLibraryIsGoneFailsWithTheLoadersReason) {
    Register();
    ASSERT_TRUE(m_registry->Store().Update([](ComponentStore::Keys& keys) {
        // The class stays registered, but its library path now names a file that does not exist.
        keys[std::string("CLSID\\") + kGaugeId + "\\InprocServer32"][""] = "/nonexistent/OrvTest.so";
        return true;
    }));
    DispatchPtr object;
    std::string error;
    EXPECT_EQ(m_registry->CreateObject("OrvTest.Gauge", object, &error), ComResult::Fail);
    EXPECT_FALSE(object);
    // The loader's message names the missing path.
    EXPECT_NE(error.find("/nonexistent/OrvTest.so"), std::string::npos) << error;
}

TEST_F(Components, ThreadThatDidNotInitialiseCannotCreate) {
    Register();
    ComResult r = ComResult::Ok;
    // This thread never called ComInit, and initialisation holds per thread, so creation is
    // refused.
    std::thread([&] {
        DispatchPtr object;
        r = m_registry->CreateObject("OrvTest.Gauge", object);
    }).join();
    EXPECT_EQ(r, ComResult::NotInitialized);
}

TEST_F(Components, ApartmentObjectAnswersOnlyOnItsCreatingThread) {
    Register();
    DispatchPtr gauge = Create("OrvTest.Gauge");
    DispatchPtr freeGauge = Create("OrvTest.FreeGauge");
    ASSERT_TRUE(gauge && freeGauge);
    DispatchDriver driver(gauge);
    Variant child;
    ASSERT_EQ(driver.Get("Child", child), ComResult::Ok);
    DispatchPtr childObject;
    ASSERT_TRUE(child.ToObject(childObject) && childObject);

    // Written on the other thread and read only after join, so no further synchronisation is
    // needed.
    ComResult onGauge, onChild, onFree, namesOnGauge;
    std::thread([&] {
        // The other thread initialises itself, so any refusal below comes from thread affinity and
        // not from missing initialisation.
        ComInit();
        std::vector<Variant> none;
        DispId id;
        namesOnGauge = gauge->GetIDsOfNames("Status", id);
        onGauge = gauge->Invoke(0x60030004, InvokeKind::Method, none);
        onChild = childObject->Invoke(0x60030004, InvokeKind::Method, none);
        onFree = freeGauge->Invoke(0x60030004, InvokeKind::Method, none);
        ComUninit();
    }).join();
    // The gauge, even for a name lookup, and the child it handed out refuse every thread but their
    // creator; the free gauge answers anywhere.
    EXPECT_EQ(namesOnGauge, ComResult::WrongThread);
    EXPECT_EQ(onGauge, ComResult::WrongThread);
    EXPECT_EQ(onChild, ComResult::WrongThread);
    EXPECT_EQ(onFree, ComResult::Ok);
    Variant status;
    // The creating thread can still call the gauge after the other thread was refused.
    EXPECT_EQ(driver.Call("Status", {}, &status), ComResult::Ok);
    EXPECT_EQ(status, Variant(int32_t(7)));
}

TEST_F(Components, ByReferenceDoubleIsWrittenBack) {
    Register();
    DispatchDriver gauge(Create("OrvTest.Gauge"));
    double value = 4.0;
    // The by-reference argument carries the result back, so 4.0 scaled by 2.5 becomes 10.0 in
    // value.
    EXPECT_EQ(gauge.Call("Scale", {Variant::Ref(value), Variant(2.5)}), ComResult::Ok);
    EXPECT_EQ(value, 10.0);
    // The same argument passed by value cannot carry a result back.
    EXPECT_EQ(gauge.Call("Scale", {Variant(value), Variant(2.0)}), ComResult::TypeMismatch);
    EXPECT_EQ(value, 10.0);
}

TEST_F(Components, RaisedErrorCarriesItsDescription) {
    Register();
    DispatchDriver gauge(Create("OrvTest.Gauge"));
    Variant quotient;
    // An int16 divisor is accepted beside a double: 9.0 / 2 gives 4.5.
    EXPECT_EQ(gauge.Call("Divide", {Variant(9.0), Variant(int16_t(2))}, &quotient), ComResult::Ok);
    EXPECT_EQ(quotient, Variant(4.5));
    // Division by zero raises an exception whose description and source are kept in LastError, and
    // the quotient is left empty.
    EXPECT_EQ(gauge.Call("Divide", {Variant(1.0), Variant(0.0)}, &quotient), ComResult::Exception);
    EXPECT_EQ(gauge.LastError().description, "Division by zero in the gauge");
    EXPECT_EQ(gauge.LastError().source, "OrvTest.Gauge");
    EXPECT_EQ(gauge.LastErrorText(), "Division by zero in the gauge");
    EXPECT_TRUE(quotient.IsEmpty());
    // Refuse fails without a description, so LastErrorText falls back to the result's own text.
    EXPECT_EQ(gauge.Call("Refuse"), ComResult::Fail);
    EXPECT_EQ(gauge.LastErrorText(), ComResultText(ComResult::Fail));
}

TEST_F(Components, PropertiesAndCallMistakesByKind) {
    Register();
    DispatchDriver gauge(Create("OrvTest.Gauge"));
    EXPECT_EQ(gauge.Put("Label", {Variant("X axis")}), ComResult::Ok);
    Variant label;
    EXPECT_EQ(gauge.Get("Label", label), ComResult::Ok);
    EXPECT_EQ(label, Variant("X axis"));
    // Reading is an indexed property: the index is put as int16 and read back as int32, and both
    // reach the same slot.
    EXPECT_EQ(gauge.Put("Reading", {Variant(int16_t(3)), Variant(0.125)}), ComResult::Ok);
    Variant reading;
    EXPECT_EQ(gauge.Get("Reading", reading, {Variant(int32_t(3))}), ComResult::Ok);
    EXPECT_EQ(reading, Variant(0.125));

    // Each kind of call mistake maps to its own result.
    EXPECT_EQ(gauge.Call("NoSuchMember"), ComResult::MemberNotFound);
    EXPECT_EQ(gauge.PutRef("Label", {Variant("y")}), ComResult::MemberNotFound); // no put by reference
    EXPECT_EQ(gauge.Invoke(0x7777, InvokeKind::Method), ComResult::MemberNotFound);
    EXPECT_EQ(gauge.Call("Divide", {Variant(1.0)}), ComResult::BadParamCount);
    EXPECT_EQ(gauge.Call("Divide", {Variant("one"), Variant(1.0)}), ComResult::TypeMismatch);
    EXPECT_EQ(gauge.Invoke(0x60030004, InvokeKind::Method), ComResult::Ok); // fixed dispatch id
}

TEST_F(Components, UnregisteringRemovesEveryEntryItAdded) {
    // An entry of another server, and one of its ProgIDs that it took over from the test server.
    ASSERT_TRUE(m_registry->Store().Update([](ComponentStore::Keys& keys) {
        keys["Other.Object\\CLSID"][""] = "{00000000-0000-0000-0000-000000000002}";
        return true;
    }));
    const std::string before = ReadText(m_storePath);
    Register();
    EXPECT_NE(ReadText(m_storePath), before);
    std::string error;
    ASSERT_EQ(m_registry->UnregisterServer(ORVTESTSERVER_LIBRARY, &error), ComResult::Ok) << error;
    // Unregistering restores the store to exactly the bytes it had before registration.
    EXPECT_EQ(ReadText(m_storePath), before);

    Register();
    ASSERT_TRUE(m_registry->Store().Update([](ComponentStore::Keys& keys) {
        // Another server takes over FreeGauge's ProgID after the test server registered it.
        keys["OrvTest.FreeGauge\\CLSID"][""] = "{00000000-0000-0000-0000-000000000003}";
        return true;
    }));
    ASSERT_EQ(m_registry->UnregisterServer(ORVTESTSERVER_LIBRARY), ComResult::Ok);
    // The taken-over ProgID points at another class, so unregistering keeps it, while the gauge's
    // own ProgID is removed.
    EXPECT_EQ(m_registry->Store().Find("OrvTest.FreeGauge\\CLSID", ""),
              std::optional<std::string>("{00000000-0000-0000-0000-000000000003}"));
    EXPECT_FALSE(m_registry->Store().Find("OrvTest.Gauge\\CLSID", ""));
}

TEST_F(Components, LibraryIsUnloadedOnlyWhenItHoldsNoObject) {
    Register();
    DispatchPtr gauge = Create("OrvTest.Gauge");
    ASSERT_EQ(m_registry->LoadedLibraryCount(), 1u);
    // The held gauge keeps its library loaded through FreeUnusedLibraries.
    m_registry->FreeUnusedLibraries();
    EXPECT_EQ(m_registry->LoadedLibraryCount(), 1u);
    Variant status;
    EXPECT_EQ(DispatchDriver(gauge).Call("Status", {}, &status), ComResult::Ok);
    gauge.reset();
    // With the last object released, the library is unloaded.
    m_registry->FreeUnusedLibraries();
    EXPECT_EQ(m_registry->LoadedLibraryCount(), 0u);
    EXPECT_TRUE(Create("OrvTest.Gauge")); // loaded again on demand
}

TEST_F(Components, CreateObjectUsesTheContextsRegistryElseThePerUserStore) {
    DispatchPtr object;
    // With no context, creation uses the per-user store, where the gauge is not registered.
    EXPECT_EQ(CreateObject("OrvTest.Gauge", object), ComResult::ClassNotRegistered);
    Register();
    {
        AppContext context;
        context.components = m_registry.get();
        ScopedContext scope(context);
        EXPECT_EQ(CreateObject("OrvTest.Gauge", object), ComResult::Ok);
        // An inner context without a registry leaves the outer one in force.
        ScopedContext inner(AppContext{}); // a test's further fakes keep the registry in force
        EXPECT_EQ(CreateObject("OrvTest.Gauge", object), ComResult::Ok);
    }
    DispatchDriver driver;
    // Once the scope ends, DispatchDriver falls back to the per-user store and says why it failed.
    EXPECT_EQ(driver.CreateDispatch("OrvTest.Gauge"), ComResult::ClassNotRegistered);
    EXPECT_FALSE(driver.LastErrorText().empty());
}

TEST(ComponentStore, KeepsAwkwardNamesAndValuesExactly) {
    ComponentStore::Keys keys;
    // Blanks, percent signs, brackets, equals signs, line breaks, "@", a leading ";" and a key
    // with no values must all survive Serialize and Parse unchanged.
    keys["CLSID\\{1}\\InprocServer32"][""] = "/path with blanks/lib%20.so";
    keys["CLSID\\{1}\\InprocServer32"]["ThreadingModel"] = "Apartment";
    keys["Odd]Key"]["a=b"] = "line one\nline two\r";
    keys["Odd]Key"]["@"] = "named at";
    keys["Odd]Key"][";comment"] = "";
    keys["Marker\\Programmable"];
    ComponentStore::Keys back;
    std::string error;
    ASSERT_TRUE(ComponentStore::Parse(ComponentStore::Serialize(keys), back, &error)) << error;
    EXPECT_EQ(back, keys);
    for (const char* damaged :
         {"[Key]\nvalue without a name\n", "name=value before any key\n", "[Key]\nv=%4\n"}) {
        SCOPED_TRACE(damaged);
        EXPECT_FALSE(ComponentStore::Parse(damaged, back, &error));
    }
}

TEST(ComponentStore, DamagedFileIsNeitherUsedNorOverwritten) {
    const std::string path = testing_support::MakeTempFolder("damaged") + "/Components.conf";
    ASSERT_TRUE(WriteFileAtomic(path, std::string("[OrvTest.Gauge\\CLSID\n@=broken\n")));
    ComponentStore store(path);
    std::string error;
    // Update refuses to run on a store it cannot parse, even though the callback would change
    // nothing.
    EXPECT_FALSE(store.Update([](ComponentStore::Keys&) { return true; }, &error));
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    // The damaged file is left byte for byte as it was.
    EXPECT_EQ(ReadText(path), "[OrvTest.Gauge\\CLSID\n@=broken\n");
    ComInit();
    ComponentRegistry registry(path);
    DispatchPtr object;
    // The registry treats the damaged store as holding no registration.
    EXPECT_EQ(registry.CreateObject("OrvTest.Gauge", object), ComResult::ClassNotRegistered);
    ComUninit();
}

TEST(ComponentStore, ConcurrentUpdatesLoseNothing) {
    const std::string path = testing_support::MakeTempFolder("concurrent") + "/Components.conf";
    std::vector<std::thread> writers;
    // 6 writers each add 15 values, so 90 must be present when they finish.
    for (int w = 0; w < 6; ++w) {
        writers.emplace_back([&path, w] {
            // Each writer has its own ComponentStore, so updates from threads contend the way
            // separate programs would.
            ComponentStore store(path); // each writer has its own lock descriptor, like another program
            for (int i = 0; i < 15; ++i)
                store.Update([&](ComponentStore::Keys& keys) {
                    keys["Writer" + std::to_string(w)]["Entry" + std::to_string(i)] = "x";
                    return true;
                });
        });
    }
    for (auto& t : writers)
        t.join();
    ComponentStore::Keys keys;
    ASSERT_TRUE(ComponentStore(path).Read(keys));
    size_t values = 0;
    for (const auto& [key, v] : keys)
        values += v.size();
    EXPECT_EQ(values, 6u * 15u);
}

TEST(RegComp, RegistersAndUnregistersIntoTheUsersStore) {
    const std::string store = ComponentStore::PerUserPath();
    auto run = [](std::vector<std::string> argv) {
        argv.insert(argv.begin(), REGCOMP_PROGRAM);
        return Process::Run(argv, {}, 60000);
    };
    // "-s" registers the given library into the per-user store.
    Process::Result r = run({"-s", ORVTESTSERVER_LIBRARY});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0);
    ComponentRegistry registry(store);
    std::string classId;
    EXPECT_EQ(registry.ClassIdFromProgId("OrvTest.Gauge", classId), ComResult::Ok);

    // "-u -s" unregisters, and the same registry object sees the change without being made anew.
    r = run({"-u", "-s", ORVTESTSERVER_LIBRARY});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(registry.ClassIdFromProgId("OrvTest.Gauge", classId), ComResult::ClassNotRegistered);
    // No trace of the test server remains in the store file.
    EXPECT_EQ(ReadText(store).find("OrvTest"), std::string::npos);

    // Exit code 1 for a missing file or a file that is no component server, and 2 when no
    // arguments are given.
    EXPECT_EQ(run({"-s", "/nonexistent/library.so"}).exitCode, 1);
    EXPECT_EQ(run({"-s", REGCOMP_PROGRAM}).exitCode, 1); // not a component server
    EXPECT_EQ(run({}).exitCode, 2);
}

} // namespace
