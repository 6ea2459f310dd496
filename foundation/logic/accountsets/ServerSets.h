#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/accountsets/DemoSet.h"
#include "foundation/logic/database/DataSource.h"

#include <QString>

#include <optional>

class Tdata;

namespace serversets {
// Connects once (with `password` when given, else libpq's own means) and asks the server to answer, logging the
// version it gives; a refused connection gives "数据库出错!" with why in words (the user and database it names).
Result<void> testConnection(const DataSource &server, const QString &password = {});
// What a server database holds: nothing, a set of this program (its schema version), or tables of another kind.
struct DatabaseContents {
    enum class Kind { Empty, AccountSet, Other };
    Kind kind = Kind::Empty;
    int version = 0; // AccountSet: the set's schema version
};
// Connects once (as testConnection) and reads what the database holds, changing nothing.
Result<DatabaseContents> inspectDatabase(const DataSource &server, const QString &password = {});
// Whether this program may join a set of `version` (the same or an older schema); otherwise the refusal in words.
Result<void> checkJoinable(const DatabaseContents &contents, const DataSource &server);
// Gives an empty server database every fixed table and operator 947 (empty password, every right), and the
// demo shop (demoset::build) when a demo is given. A database that holds any table is refused.
Result<void> createSetDatabase(const DataSource &server, const demoset::Demo &demo = {});
// Why the server turns away a connection made as a set is opened (the password from libpq's password file): the
// password saved there is wrong, or none is saved; nullopt when the connection works or fails for another reason.
enum class SavedPasswordTrouble { Wrong, Missing };
std::optional<SavedPasswordTrouble> savedPasswordTrouble(const DataSource &server);
// libpq's password file: PGPASSFILE, else ~/.pgpass.
QString passwordFilePath();
// Writes the line of this server and user for every database ("*": the set's own, and those a restore in safekeep
// connects to) in the password file, in place of the lines of this server and user; the file is kept at 0600.
Result<void> rememberPassword(const DataSource &server, const QString &password);
} // namespace serversets
