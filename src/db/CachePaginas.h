#pragma once

namespace norvane {

class Database;

// The page cache every SQLite connection keeps (KiB).
inline constexpr int kCachePaginasKiB = 65536;

// While it lives, the connection's page cache is `kib` KiB; it goes back to
// kCachePaginasKiB when it goes, also when an exception leaves the scope.
// SQLite sizes each sort's memory by the page cache: a job that sorts
// every stored line fills that much fresh memory for each of its sorts,
// where a smaller block sorts as fast. Nothing on the other engines. It
// never throws: the setting only saves time.
class CachePaginasAcotada
{
public:
    CachePaginasAcotada(const Database &db, int kib);
    ~CachePaginasAcotada();
    CachePaginasAcotada(const CachePaginasAcotada &) = delete;
    CachePaginasAcotada &operator=(const CachePaginasAcotada &) = delete;

private:
    const Database &m_db;
    bool m_cambiada;
};

} // namespace norvane
