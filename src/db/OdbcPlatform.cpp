/*
 * Asks the ODBC driver manager and its installer library which drivers and data sources exist and
 * what DBMS an open connection talks to, and creates new data sources. Creation tries the driver's
 * own setup first and falls back to writing the odbc.ini entries itself. Texts cross the ODBC
 * calls in the local 8-bit encoding. Built without NORVANE_HAVE_ODBC, the same functions return
 * empty results, and creation fails with a message.
 */
#include "db/OdbcPlatform.h"

#include <QSqlDriver>
#include <QVariant>

#if defined(NORVANE_HAVE_ODBC)
#include <sql.h>
#include <sqlext.h>
#include <odbcinst.h>
#endif

namespace norvane {

#if defined(NORVANE_HAVE_ODBC)

namespace {
QStringList listaDobleNul(const QByteArray &buf)
{
    QStringList out;
    for (const QByteArray &part : buf.split('\0')) {
        // The list ends in an extra NUL, so "A\0B\0\0" splits into A, B and empty parts, which are
        // dropped.
        if (!part.isEmpty())
            out << QString::fromLocal8Bit(part);
    }
    return out;
}
} // namespace

QString nombreDbmsOdbc(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return {};
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || !h.data())
        return {};
    // The QVariant holds the connection handle itself, so its data() points at a handle and is
    // read through once.
    SQLHANDLE hdbc = *static_cast<const SQLHANDLE *>(h.data());
    if (!hdbc)
        return {};
    char name[256] = {0};
    SQLSMALLINT len = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(hdbc, SQL_DBMS_NAME, name, sizeof(name), &len)))
        return {};
    // On a cut name ODBC reports the full length, not the bytes stored, so the length is capped at
    // the 255 that fit before the NUL.
    return QString::fromLocal8Bit(name, qMin<int>(len, int(sizeof(name)) - 1));
}

QString descripcionDriverOdbc(const QString &dsn)
{
    char buf[1024] = {0};
    const QByteArray key = dsn.toLocal8Bit();
    SQLGetPrivateProfileString("ODBC Data Sources", key.constData(), "", buf, sizeof(buf), "ODBC.INI");
    return QString::fromLocal8Bit(buf);
}

QStringList driversOdbc()
{
    QByteArray buf(16384, '\0');
    WORD out = 0;
    if (!SQLGetInstalledDrivers(buf.data(), WORD(buf.size()), &out))
        return {};
    buf.truncate(out);
    return listaDobleNul(buf);
}

QStringList fuentesDatosOdbc()
{
    QStringList out;
    SQLHENV env = nullptr;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return out;
    // The driver manager refuses SQLDataSources on an environment whose ODBC version has not been
    // set.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLCHAR name[SQL_MAX_DSN_LENGTH + 1];
    SQLCHAR desc[512];
    SQLSMALLINT nameLen = 0, descLen = 0;
    SQLUSMALLINT dir = SQL_FETCH_FIRST;
    while (SQL_SUCCEEDED(SQLDataSources(env, dir, name, sizeof(name), &nameLen, desc, sizeof(desc), &descLen))) {
        out << QString::fromLocal8Bit(reinterpret_cast<const char *>(name), nameLen);
        // Only the first call may ask for SQL_FETCH_FIRST; repeating it would return the same
        // source for ever.
        dir = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return out;
}

namespace {

// Writes the data source straight into odbc.ini through the installer, for
// drivers without a setup library (most unixODBC drivers have none).
bool escribirFuenteDatos(const QString &driver, const QStringList &atributos, bool deSistema)
{
    QByteArray dsn;
    QList<QPair<QByteArray, QByteArray>> pares;
    for (const QString &a : atributos) {
        // Splits at the first '=' alone, so "Clave=a=b" keeps the value "a=b"; an entry with no
        // '=' or no key is skipped.
        const qsizetype igual = a.indexOf(u'=');
        if (igual <= 0)
            continue;
        const QByteArray clave = a.left(igual).trimmed().toLocal8Bit();
        const QByteArray valor = a.mid(igual + 1).toLocal8Bit();
        if (clave.compare("DSN", Qt::CaseInsensitive) == 0)
            dsn = valor;
        else
            pares.append({clave, valor});
    }
    if (dsn.isEmpty())
        return false;
    const QByteArray drv = driver.toLocal8Bit();
    // The mode picks the user or system odbc.ini for the writes below, and holds for later
    // installer calls until it is set back, which is why a failed write does not return early.
    SQLSetConfigMode(deSistema ? ODBC_SYSTEM_DSN : ODBC_USER_DSN);
    bool ok = SQLWriteDSNToIni(dsn.constData(), drv.constData());
    for (const auto &p : pares) {
        if (ok)
            ok = SQLWritePrivateProfileString(dsn.constData(), p.first.constData(), p.second.constData(), "ODBC.INI");
    }
    if (ok)
        SQLWritePrivateProfileString("ODBC Data Sources", dsn.constData(), drv.constData(), "ODBC.INI");
    SQLSetConfigMode(ODBC_BOTH_DSN);
    return ok;
}

} // namespace

bool crearFuenteDatosOdbc(const QString &driver, const QStringList &atributos, bool deSistema, QString *error)
{
    QByteArray attrs;
    for (const QString &a : atributos) {
        attrs += a.toLocal8Bit();
        attrs += '\0';
    }
    // Each attribute ends in a NUL and one more closes the list: "DSN=x\0Server=y\0\0".
    attrs += '\0';
    const QByteArray drv = driver.toLocal8Bit();
    const WORD request = deSistema ? ODBC_ADD_SYS_DSN : ODBC_ADD_DSN;
    if (SQLConfigDataSource(nullptr, request, drv.constData(), attrs.constData()))
        return true;
    DWORD code = 0;
    char msg[SQL_MAX_MESSAGE_LENGTH] = {0};
    WORD len = 0;
    // Read before the fallback, whose own installer calls would replace the error; if both ways
    // fail, the caller gets the driver setup's message.
    SQLInstallerError(1, &code, msg, sizeof(msg), &len);
    if (escribirFuenteDatos(driver, atributos, deSistema))
        return true;
    if (error) {
        *error = QString::fromLocal8Bit(msg);
        if (error->isEmpty())
            *error = QStringLiteral("No se pudo crear el origen de datos");
    }
    return false;
}

#else

QString nombreDbmsOdbc(const QSqlDatabase &) { return {}; }
QString descripcionDriverOdbc(const QString &) { return {}; }
QStringList driversOdbc() { return {}; }
QStringList fuentesDatosOdbc() { return {}; }
bool crearFuenteDatosOdbc(const QString &, const QStringList &, bool, QString *error)
{
    if (error)
        *error = QStringLiteral("ODBC no está disponible en este equipo");
    return false;
}

#endif

} // namespace norvane
