// Server addresses in texts shown or written: the password never comes out,
// whatever the scheme's letter case or the form the password takes.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/ErrorNumbers.h"
#include "storage/CError.h"
#include "storage/CJetDB.h"
#include "storage/DatabaseEngine.h"
#include "storage/EngineError.h"
#include "storage/ErrorLog.h"
#include "storage/Failure.h"
#include "storage/MessageBox.h"
#include "storage/ServerAddress.h"
#include "support/ScopedMessageBox.h"
#include "support/TempDir.h"

namespace orvan::test {
namespace {

TEST(ServerAddress, TheUserPasswordGoesInEveryCasingOfTheScheme) {
    for (const std::string scheme :
         {"postgresql", "postgres", "POSTGRESQL", "POSTGRES", "PostgreSQL", "pOsTgReS"}) {
        const std::string uri = scheme + "://user:secret@host:5432/db";
        EXPECT_TRUE(IsServerDatabaseName(uri)) << uri;
        EXPECT_EQ(WithoutServerPasswords(uri), scheme + "://user@host:5432/db");
        EXPECT_EQ(WithoutServerPasswords("missing \"=\" after \"" + uri + "\" in connection"),
                  "missing \"=\" after \"" + scheme + "://user@host:5432/db\" in connection");
    }
    // A password holding ':' '/' or '@' goes whole; a user without one and an
    // IPv6 host stay.
    EXPECT_EQ(WithoutServerPasswords("postgresql://u:s:e/c@r@et@[::1]:5432/db"),
              "postgresql://u@[::1]:5432/db");
    EXPECT_EQ(WithoutServerPasswords("postgresql://u@[::1]:5432/db"),
              "postgresql://u@[::1]:5432/db");
    EXPECT_EQ(WithoutServerPasswords("postgresql://host:5432/db?sslmode=require"),
              "postgresql://host:5432/db?sslmode=require");
}

TEST(ServerAddress, PasswordPairsGoQuotedOrNotInAnyCase) {
    EXPECT_EQ(WithoutServerPasswords("postgresql://u@h/db?password=secret"), "postgresql://u@h/db");
    EXPECT_EQ(WithoutServerPasswords("POSTGRES://u@h/db?PASSWORD=secret&sslmode=require"),
              "POSTGRES://u@h/db?sslmode=require");
    EXPECT_EQ(WithoutServerPasswords("postgres://u@h/db?sslmode=require&Password=secret"),
              "postgres://u@h/db?sslmode=require");
    EXPECT_EQ(WithoutServerPasswords("host=h password=secret dbname=d"), "host=h dbname=d");
    EXPECT_EQ(WithoutServerPasswords("host=h PassWord = 'it''s a \\'secret' dbname=d"),
              "host=h dbname=d");
    EXPECT_EQ(WithoutServerPasswords("host=h password=\"two words\""), "host=h ");
    EXPECT_EQ(WithoutServerPasswords("password=secret"), "");
    // A word that only ends in "password" is no key.
    EXPECT_EQ(WithoutServerPasswords("nopassword=kept"), "nopassword=kept");
}

TEST(ServerAddress, EveryAddressOfATextLosesItsPasswordAndOtherTextStays) {
    EXPECT_EQ(WithoutServerPasswords("Cannot copy postgresql://a:one@h1/x to "
                                     "POSTGRESQL://b:two@h2/y?password=three and back"),
              "Cannot copy postgresql://a@h1/x to POSTGRESQL://b@h2/y and back");
    const std::string plain = "The database cannot be opened: C:\\Orvan\\system\\orvan_11.mdb "
                              "user:name@example (SQLSTATE 28P01)";
    EXPECT_EQ(WithoutServerPasswords(plain), plain);
    EXPECT_EQ(WithoutServerPasswords(""), "");
    EXPECT_EQ(WithLowerCaseScheme("POSTGRESQL://U:S@H/DB"), "postgresql://U:S@H/DB");
    EXPECT_EQ(WithLowerCaseScheme("C:\\POSTGRES"), "C:\\POSTGRES");
}

// Where the texts go out: engine errors, recorded failures, log lines and
// message boxes.
TEST(ServerAddress, NoPasswordReachesAnErrorALogOrAMessageBox) {
    const std::string address = "POSTGRESQL://clock:S3cretPw@127.0.0.1:1/orvan";
    EXPECT_EQ(std::string(EngineError(err::ServerUnreachable, "Cannot use " + address).what()),
              "Cannot use POSTGRESQL://clock@127.0.0.1:1/orvan");
    SetLastFailure(err::ServerConnectionFailed, "CJetDB", "host=h password=S3cretPw");
    EXPECT_EQ(CError().ErrorDescription(), "host=h ");
    EXPECT_EQ(ErrorLogLine(CError(err::ServerConnectionFailed, address)).find("S3cretPw"),
              std::string::npos);
    EXPECT_EQ(
        ConstructionErrorLogLine(CError(err::ServerConnectionFailed, address)).find("S3cretPw"),
        std::string::npos);

    TempDir folder;
    {
        AppendedErrorLog log;
        ASSERT_TRUE(log.Open((folder / "clockerrorlog.txt").string()));
        EXPECT_TRUE(log.WriteLine("Error: 954 : " + address));
        EXPECT_TRUE(log.Close());
    }
    std::ifstream in(folder / "clockerrorlog.txt", std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    EXPECT_NE(written.find("Error: 954 : POSTGRESQL://clock@127.0.0.1:1/orvan"), std::string::npos)
        << written;

    ScopedMessageBox box;
    ShowMessage(MsgIconExclamation, address, "Cannot open " + address + "?password=S3cretPw");
    ASSERT_EQ(box->shown.size(), 1u);
    EXPECT_EQ(box->shown[0].title, "POSTGRESQL://clock@127.0.0.1:1/orvan");
    EXPECT_EQ(box->shown[0].text, "Cannot open POSTGRESQL://clock@127.0.0.1:1/orvan");

    // The database object keeps the engine's message without it too.
    CJetDB db;
    EXPECT_FALSE(db.OpenDB(address));
    EXPECT_EQ(db.EngineMessage().find("S3cretPw"), std::string::npos) << db.EngineMessage();
    EXPECT_EQ(CError().ErrorDescription().find("S3cretPw"), std::string::npos);
}

} // namespace
} // namespace orvan::test
