// The connection to the database server: values come back exactly as they
// were written, and every failure carries a number the system reacts to and
// the server's own words.

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <string>
#include <thread>
#include <variant>

#include "core/ErrorNumbers.h"
#include "server/PgConnection.h"
#include "storage/Recordset.h"
#include "support/server/ServerTestDatabase.h"

namespace orvan::test {
namespace {

using pg::PgConnection;
using pg::ServerError;

// The shortest text that reads back as the same double.
std::string Shortest(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(ServerConnect, AUriWithAPasswordIsRefusedWithoutSendingIt) {
    // Port 1 on the loopback: were the password not refused first, the
    // connection would fail with another message.
    for (const char* uri : {"postgresql://orvan:s3cret@127.0.0.1:1/orvan",
                            "postgresql://orvan@127.0.0.1:1/orvan?password=s3cret"}) {
        try {
            PgConnection connection(uri);
            ADD_FAILURE() << "connected: " << uri;
        } catch (const ServerError& e) {
            EXPECT_EQ(e.Number(), err::ServerConnectionFailed);
            EXPECT_NE(std::string(e.what()).find("~/.pgpass"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("PGPASSWORD"), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find("s3cret"), std::string::npos) << e.what();
        }
    }
}

TEST(ServerConnect, AnUnreachableServerSaysWhatLibpqAnswered) {
    try {
        PgConnection connection("postgresql://orvan@127.0.0.1:1/orvan");
        ADD_FAILURE() << "connected to port 1";
    } catch (const ServerError& e) {
        EXPECT_EQ(e.Number(), err::ServerUnreachable);
        const std::string message = e.what();
        EXPECT_EQ(message.rfind("Could not connect to the database server: ", 0), 0u) << message;
        EXPECT_NE(message.find("127.0.0.1"), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
    try {
        PgConnection connection("postgresql://orvan@[::1:5432/orvan");
        ADD_FAILURE() << "a malformed URI connected";
    } catch (const ServerError& e) {
        EXPECT_EQ(e.Number(), err::ServerConnectionFailed);
        EXPECT_NE(std::string(e.what()).find("not valid"), std::string::npos) << e.what();
    }
}

TEST(ServerConnect, AMissingDatabaseIsAConnectionFailureNamingIt) {
    ORVAN_SKIP_WITHOUT_SERVER();
    const std::string uri =
        ServerTestDatabase::WithDatabase(ServerBaseUri(), "orvan_no_such_database");
    try {
        PgConnection connection(uri);
        ADD_FAILURE() << "connected to " << uri;
    } catch (const ServerError& e) {
        EXPECT_EQ(e.Number(), err::ServerConnectionFailed);
        EXPECT_NE(std::string(e.what()).find("orvan_no_such_database"), std::string::npos)
            << e.what();
    }
}

class ServerValues : public ServerTest {};

TEST_F(ServerValues, RoundTripExactlyWithTheirTypes) {
    auto connection = Database().Connect();
    connection->Execute("CREATE TABLE Sample (Id integer, Big bigint, Small smallint, "
                        "Day double precision, Single real, Amount numeric, Flag boolean, "
                        "Note text, Missing double precision)");
    const double day = 37636.34375; // 15 January 2003, 8:15 AM
    const double third = 1.0 / 3.0;
    const std::string note = "it's \"Zoë\" at the café; [x] #1/1/2003# :param";
    EXPECT_EQ(connection->Execute("INSERT INTO Sample VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9), "
                                  "(8, 0, 0, $10, 0, 0, false, '', NULL)",
                                  {"7", "9007199254740993", "-32768", Shortest(day), "0.5", "12.25",
                                   "true", note, std::nullopt, Shortest(third)}),
              2);

    const auto rows = connection->Query("SELECT * FROM Sample ORDER BY Id");
    ASSERT_EQ(rows->RecordCount(), 2);
    rows->MoveFirst();
    // Names come back as the server keeps them; lookups ignore the case.
    EXPECT_EQ(rows->Columns().front(), "id");
    EXPECT_EQ(std::get<int64_t>(rows->Field("ID")), 7);
    EXPECT_EQ(std::get<int64_t>(rows->Field("Big")), 9007199254740993);
    EXPECT_EQ(std::get<int64_t>(rows->Field("Small")), -32768);
    EXPECT_TRUE(SameBits(std::get<double>(rows->Field("Day")), day));
    EXPECT_EQ(std::get<double>(rows->Field("Single")), 0.5);
    EXPECT_EQ(std::get<double>(rows->Field("Amount")), 12.25);
    EXPECT_EQ(std::get<int64_t>(rows->Field("Flag")), 1);
    EXPECT_EQ(std::get<std::string>(rows->Field("Note")), note);
    EXPECT_TRUE(rows->IsNull("Missing"));
    rows->MoveNext();
    EXPECT_TRUE(SameBits(std::get<double>(rows->Field("Day")), third));
    EXPECT_EQ(std::get<int64_t>(rows->Field("Flag")), 0);
    EXPECT_EQ(std::get<std::string>(rows->Field("Note")), "");

    // Values the server computes come back exact as well.
    const auto computed = connection->Query("SELECT 1::double precision / 3 AS Third, "
                                            "37636 + 8.25::double precision / 24 AS Day");
    computed->MoveFirst();
    EXPECT_TRUE(SameBits(computed->AsDouble("Third"), third));
    EXPECT_TRUE(SameBits(computed->AsDouble("Day"), day));
}

TEST_F(ServerValues, ExecuteCountsTheRowsItTouched) {
    auto connection = Database().Connect();
    EXPECT_EQ(connection->Execute("CREATE TABLE T (Id integer, V integer)"), 0);
    EXPECT_EQ(connection->Execute("INSERT INTO T SELECT g, g % 2 FROM generate_series(1, 5) g"), 5);
    EXPECT_EQ(connection->Execute("UPDATE T SET V = 9 WHERE V = $1", {"1"}), 3);
    EXPECT_EQ(connection->Execute("DELETE FROM T WHERE Id > $1", {"4"}), 1);
    EXPECT_EQ(connection->Execute("UPDATE T SET V = 0 WHERE Id = 99"), 0);
    const auto empty = connection->Query("SELECT * FROM T WHERE Id = 99");
    EXPECT_EQ(empty->RecordCount(), 0);
    EXPECT_EQ(empty->Columns().size(), 2u);
}

class ServerFailures : public ServerTest {};

TEST_F(ServerFailures, CarryTheServersMessageAndSqlState) {
    auto connection = Database().Connect();
    try {
        connection->Query("SELECT * FROM NoSuchTable");
        ADD_FAILURE() << "a missing table was read";
    } catch (const ServerError& e) {
        EXPECT_EQ(e.Number(), err::ServerStatementFailed);
        EXPECT_EQ(e.SqlState(), "42P01");
        const std::string message = e.what();
        EXPECT_NE(message.find("nosuchtable"), std::string::npos) << message;
        EXPECT_NE(message.find("(SQLSTATE 42P01)"), std::string::npos) << message;
        EXPECT_FALSE(pg::IsRetryable(e));
    }
    // The connection still works after a failed statement.
    connection->Execute("CREATE TABLE K (Id integer PRIMARY KEY, Active integer CHECK "
                        "(Active IN (0, 1)))");
    connection->Execute("INSERT INTO K VALUES (1, 1)");
    try {
        connection->Execute("INSERT INTO K VALUES ($1, 0)", {"1"});
        ADD_FAILURE() << "a duplicate key was stored";
    } catch (const ServerError& e) {
        EXPECT_EQ(e.SqlState(), "23505");
        // The server's detail names the key.
        EXPECT_NE(std::string(e.what()).find("(id)=(1)"), std::string::npos) << e.what();
    }
    try {
        connection->Execute("INSERT INTO K VALUES (2, 2)");
        ADD_FAILURE() << "a check was passed";
    } catch (const ServerError& e) {
        EXPECT_EQ(e.SqlState(), "23514");
    }
    // Two statements where one is taken.
    try {
        connection->Execute("SELECT 1; SELECT 2");
        ADD_FAILURE() << "two statements ran";
    } catch (const ServerError& e) {
        EXPECT_EQ(e.SqlState(), "42601");
    }
    EXPECT_EQ(connection->Query("SELECT count(*) AS n FROM K")->AsInteger("n"), 1);
}

TEST_F(ServerFailures, ALockNotGrantedInTimeIsTheBusyNumber) {
    auto holder = Database().Connect();
    auto waiter = Database().Connect();
    holder->Execute("CREATE TABLE T (Id integer PRIMARY KEY, V integer)");
    holder->Execute("INSERT INTO T VALUES (1, 0)");
    holder->Execute("BEGIN");
    holder->Execute("UPDATE T SET V = 1 WHERE Id = 1");
    EXPECT_TRUE(holder->InTransaction());

    waiter->SetLockTimeout(50);
    try {
        waiter->Execute("UPDATE T SET V = 2 WHERE Id = 1");
        ADD_FAILURE() << "a locked row was written";
    } catch (const ServerError& e) {
        EXPECT_EQ(e.Number(), err::BusyOrInvalidCall);
        EXPECT_EQ(e.SqlState(), "55P03");
        EXPECT_FALSE(pg::IsRetryable(e));
    }
    EXPECT_FALSE(waiter->InTransaction());
    holder->Execute("COMMIT");
    EXPECT_EQ(waiter->Execute("UPDATE T SET V = 2 WHERE Id = 1"), 1);
    EXPECT_EQ(holder->Query("SELECT V FROM T")->AsInteger("v"), 2);
}

TEST_F(ServerFailures, AConcurrentUpdateInASerializableTransactionIsRetryable) {
    auto first = Database().Connect();
    auto second = Database().Connect();
    first->Execute("CREATE TABLE TimeRecord (TimeRecordID integer PRIMARY KEY, EndTime "
                   "double precision NOT NULL DEFAULT 0)");
    first->Execute("INSERT INTO TimeRecord VALUES (1, 0)");

    // Both read the open record; the second closes it first.
    first->Execute("BEGIN ISOLATION LEVEL SERIALIZABLE");
    EXPECT_EQ(first->Query("SELECT * FROM TimeRecord WHERE EndTime = 0")->RecordCount(), 1);
    EXPECT_EQ(second->Execute("UPDATE TimeRecord SET EndTime = 37636.5 WHERE TimeRecordID = 1"), 1);
    try {
        first->Execute("UPDATE TimeRecord SET EndTime = 37636.75 WHERE TimeRecordID = 1");
        ADD_FAILURE() << "a record closed by another connection was closed again";
    } catch (const ServerError& e) {
        EXPECT_EQ(e.Number(), err::ServerSerializationFailure);
        EXPECT_EQ(e.SqlState(), "40001");
        EXPECT_TRUE(pg::IsRetryable(e));
    }
    // The aborted transaction stays open until it is rolled back.
    EXPECT_TRUE(first->InTransaction());
    first->Execute("ROLLBACK");
    EXPECT_FALSE(first->InTransaction());
    EXPECT_EQ(first->Query("SELECT EndTime FROM TimeRecord")->AsDouble("EndTime"), 37636.5);
}

TEST_F(ServerFailures, ADeadlockTheServerBreaksIsRetryableAndTheOtherGoesOn) {
    auto first = Database().Connect();
    auto second = Database().Connect();
    first->Execute("CREATE TABLE T (Id integer PRIMARY KEY, V integer)");
    first->Execute("INSERT INTO T VALUES (1, 0), (2, 0)");
    for (auto* connection : {first.get(), second.get()}) {
        connection->Execute("SET deadlock_timeout = '100ms'");
        connection->Execute("BEGIN");
    }
    first->Execute("UPDATE T SET V = 1 WHERE Id = 1");
    second->Execute("UPDATE T SET V = 2 WHERE Id = 2");

    // Each now asks for the row the other holds. The server breaks one of
    // them off; the one broken off rolls back, which lets the other finish.
    struct Outcome {
        bool brokenOff = false;
        int32_t number = 0;
        std::string sqlState;
        bool retryable = false;
    };
    const auto takeOther = [](PgConnection& connection, const char* sql, Outcome& outcome) {
        try {
            connection.Execute(sql);
        } catch (const ServerError& e) {
            outcome = {true, e.Number(), e.SqlState(), pg::IsRetryable(e)};
            connection.Execute("ROLLBACK");
        }
    };
    Outcome firstOutcome;
    Outcome secondOutcome;
    std::thread other(
        [&] { takeOther(*second, "UPDATE T SET V = 2 WHERE Id = 1", secondOutcome); });
    takeOther(*first, "UPDATE T SET V = 1 WHERE Id = 2", firstOutcome);
    other.join();

    ASSERT_NE(firstOutcome.brokenOff, secondOutcome.brokenOff);
    const Outcome& broken = firstOutcome.brokenOff ? firstOutcome : secondOutcome;
    EXPECT_EQ(broken.number, err::ServerSerializationFailure);
    EXPECT_EQ(broken.sqlState, "40P01");
    EXPECT_TRUE(broken.retryable);
    PgConnection& survivor = firstOutcome.brokenOff ? *second : *first;
    survivor.Execute("COMMIT");
    const int64_t written = firstOutcome.brokenOff ? 2 : 1;
    const auto rows =
        first->Query("SELECT count(*) AS n FROM T WHERE V = " + std::to_string(written));
    EXPECT_EQ(rows->AsInteger("n"), 2);
}

TEST(ServerErrors, OnlyConflictsAreRetryable) {
    EXPECT_TRUE(pg::IsRetryable(EngineError(err::ServerSerializationFailure, "conflict")));
    EXPECT_FALSE(pg::IsRetryable(EngineError(err::BusyOrInvalidCall, "busy")));
    EXPECT_FALSE(pg::IsRetryable(EngineError(err::ServerStatementFailed, "failed")));
    EXPECT_FALSE(pg::IsRetryable(EngineError(err::ServerConnectionFailed, "gone")));
}

TEST(ServerTestDatabaseLife, IsDroppedWhileAConnectionIsOpenWhichThenReportsItLost) {
    ORVAN_SKIP_WITHOUT_SERVER();
    std::string name;
    std::unique_ptr<PgConnection> open;
    {
        ServerTestDatabase database;
        name = database.Name();
        open = database.Connect();
        EXPECT_EQ(open->Query("SELECT current_database() AS name")->AsText("name"), name);
    }
    PgConnection admin(ServerBaseUri());
    EXPECT_EQ(admin.Query("SELECT count(*) AS n FROM pg_database WHERE datname = $1", {name})
                  ->AsInteger("n"),
              0);
    try {
        open->Query("SELECT 1");
        ADD_FAILURE() << "a connection to a dropped database answered";
    } catch (const ServerError& e) {
        EXPECT_EQ(e.Number(), err::ServerUnreachable) << e.what();
    }
}

TEST(ServerTestDatabaseUri, ReplacesOnlyTheDatabase) {
    EXPECT_EQ(
        ServerTestDatabase::WithDatabase("postgresql://postgres@127.0.0.1:5432/postgres", "t1"),
        "postgresql://postgres@127.0.0.1:5432/t1");
    EXPECT_EQ(ServerTestDatabase::WithDatabase("postgres://u@h", "t1"), "postgres://u@h/t1");
    EXPECT_EQ(ServerTestDatabase::WithDatabase("postgresql://u@h:1/db?sslmode=disable", "t1"),
              "postgresql://u@h:1/t1?sslmode=disable");
    EXPECT_EQ(ServerTestDatabase::WithDatabase("postgresql://u@h?host=/tmp/x", "t1"),
              "postgresql://u@h/t1?host=/tmp/x");
}

} // namespace
} // namespace orvan::test
