#pragma once

#include <QTest>

namespace corvanta::test {

// --database values both programs refuse before opening anything (exit 64),
// with the start of what they say; a password in one is never repeated.
inline void addRefusedDatabaseOptionRows() {
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("told");
    QTest::newRow("password in the address") << "postgresql://desk:s3cret@db.estate.lan/cards"
                                             << "数据库地址中不能含有密码";
    QTest::newRow("password parameter") << "postgresql:///cards?password=s3cret"
                                        << "数据库地址中不能含有密码";
    QTest::newRow("password among key=value pairs")
        << "host=db.estate.lan dbname=cards password=s3cret"
        << "数据库地址中不能含有密码";
    QTest::newRow("bad port") << "postgresql://db:x/cards"
                              << "数据库地址 postgresql://db:x/cards 无法使用：端口";
    QTest::newRow("another scheme") << "mysql://db.estate.lan/cards"
                                    << "数据库地址 mysql://db.estate.lan/cards 无法使用";
}

} // namespace corvanta::test
