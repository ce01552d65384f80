// The manager's program on a database server: one that cannot be used gives
// the "missing or corrupt" box and the server's answer in the error log; a
// server database with the demonstration data starts, logs in and saves.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <QAction>

#include "AdminTestSupport.h"
#include "core/ErrorNumbers.h"
#include "admin/CController.h"
#include "admin/FController.h"
#include "personnel/CCompanyList.h"
#include "personnel/CEmployee.h"
#include "personnel/CEmployeeList.h"
#include "server/PgEngine.h"
#include "support/server/EngineDatabase.h"
#include "storage/MessageBox.h"

namespace orvan::test {
namespace {

TEST(AdminOnServer, AServerNotReachedIsAMissingDatabaseAndTheLogSaysWhy) {
    server::RegisterEngine();
    AdminInstallation site;
    site.WriteConfig("DatabasePath=postgresql://manager@127.0.0.1:1/orvan?connect_timeout=2\r\n"
                     "ShowLoginHelp=True\r\n");
    EXPECT_FALSE(site.Start());
    EXPECT_EQ(site.LastMessage(), "Database Open Error|The database cannot be opened because it "
                                  "is missing or corrupt.");
    EXPECT_EQ(site.LastStyle(), MsgIconExclamation);
    bool logged = false;
    for (const std::string& line : site.LogLines()) {
        if (line.rfind("Error: " + std::to_string(err::ServerUnreachable) + " : ", 0) == 0) {
            logged = line.find("127.0.0.1") != std::string::npos;
        }
    }
    EXPECT_TRUE(logged) << "error log without the server's answer";
}

// The scheme in capitals is still a server address, and its password is
// nowhere in the log or the message.
TEST(AdminOnServer, APasswordInTheAddressReachesNeitherTheLogNorTheMessage) {
    server::RegisterEngine();
    for (const char* address : {"POSTGRESQL://manager:S3cretPw@127.0.0.1:1/orvan",
                                "PostgreSQL://manager@127.0.0.1:1/orvan?PASSWORD=S3cretPw"}) {
        AdminInstallation site;
        site.WriteConfig(std::string("DatabasePath=") + address + "\r\nShowLoginHelp=True\r\n");
        EXPECT_FALSE(site.Start());
        EXPECT_EQ(site.LastMessage().find("S3cretPw"), std::string::npos) << site.LastMessage();
        bool refused = false;
        for (const std::string& line : site.LogLines()) {
            EXPECT_EQ(line.find("S3cretPw"), std::string::npos) << line;
            // Refused as a server's address (951), not opened as a file.
            refused = refused ||
                      line.rfind("Error: " + std::to_string(err::ServerConnectionFailed), 0) == 0;
        }
        EXPECT_TRUE(refused) << "the address was not read as a server's with a password: "
                             << ::testing::PrintToString(site.LogLines());
    }
}

TEST(AdminOnServer, StartsLogsInAndSavesOnTheServerDatabase) {
    ORVAN_SKIP_WITHOUT_SERVER();
    server::RegisterEngine();
    EngineDatabase database(Engine::Server, true);
    AdminInstallation site;
    site.WriteConfig("DatabasePath=" + database.Name() + "\r\nShowLoginHelp=True\r\n");
    ASSERT_TRUE(site.StartAndLogIn()) << site.LastMessage();
    ASSERT_NE(site.Window(), nullptr);
    admin::CController& controller = *site.Controller();
    EXPECT_EQ(controller.EmployeeList()->Count(),
              database.QueryInt("SELECT count(*) FROM Employee"));
    EXPECT_EQ(controller.CompanyList()->Count(), database.QueryInt("SELECT count(*) FROM Company"));

    const auto employee = controller.EmployeeList()->Item(2);
    employee->SetCity("Springfield");
    ASSERT_TRUE(controller.OrvanDatabase()->UpdateEmployee(employee));
    EXPECT_EQ(database.QueryText("SELECT City FROM Employee WHERE EmployeeID = " +
                                 std::to_string(employee->EmployeeID())),
              "Springfield");
    EXPECT_TRUE(database.IsReleased());
}

// On a server the programs make no file copies; Back Up Now tells how the
// server's own tools do it.
TEST(AdminOnServer, NoFileCopiesAreMadeAndBackUpNowNamesPgDump) {
    ORVAN_SKIP_WITHOUT_SERVER();
    server::RegisterEngine();
    EngineDatabase database(Engine::Server, true);
    AdminInstallation site;
    site.WriteConfig("DatabasePath=" + database.Name() + "\r\nShowLoginHelp=True\r\n");
    ASSERT_TRUE(site.StartAndLogIn()) << site.LastMessage();
    ASSERT_NE(site.Window(), nullptr);
    site.Window()->findChild<QAction*>(QStringLiteral("mnuFileBackUpNow"))->trigger();
    EXPECT_EQ(site.LastMessage().rfind("Back Up Now|The database is on a PostgreSQL server", 0), 0U)
        << site.LastMessage();
    EXPECT_NE(site.LastMessage().find("pg_dump --format=custom"), std::string::npos);
    EXPECT_EQ(site.LastStyle(), MsgIconInformation);
    EXPECT_FALSE(std::filesystem::exists(site.Database().Folder() / "backups"));
}

} // namespace
} // namespace orvan::test
