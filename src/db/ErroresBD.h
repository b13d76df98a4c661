#pragma once

namespace norvane {

class DbError;
class Dialect;

// True when the database refused a row because a unique key or primary key
// of its table already holds the row's values, on the engine of the dialect.
bool claveRepetida(const Dialect &d, const DbError &e);

} // namespace norvane
