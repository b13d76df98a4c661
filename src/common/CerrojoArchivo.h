#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace norvane {

// A lock on one byte of a file, held by the operating system for this
// opening of the file: an exclusive one refuses any other holder, in another
// process or through another opening in this one, a shared one only an
// exclusive holder, until it is released; and the
// system drops it when the process dies, leaving nothing behind (the file
// itself stays, owner-only, with what holders wrote in it). The byte may
// lie past the file's end.
class CerrojoArchivo
{
public:
    enum class Resultado { Tomado, Ocupado, Error };

    CerrojoArchivo() = default;
    ~CerrojoArchivo();
    CerrojoArchivo(const CerrojoArchivo &) = delete;
    CerrojoArchivo &operator=(const CerrojoArchivo &) = delete;

    // Takes byte `posicion` of `ruta` (created when missing) without
    // waiting, shared or exclusive; Error when the file cannot be opened
    // (error says why). The
    // file is opened as itself: a symbolic link, or a file of a registered
    // SQLite database under any name, is refused (Error), here and in every
    // look below.
    Resultado intentar(const QString &ruta, quint64 posicion, QString *error = nullptr, bool compartido = false);
    void liberar();
    bool tomado() const { return m_tomado; }
    // Writes `datos` at `desde` in the file while the lock is held: what the
    // holder tells the others (a lock guards no content, so each holder
    // writes only where its own lock tells it to). False when not held or
    // the system refused.
    bool escribir(quint64 desde, const QByteArray &datos);

    // Whether an opening of `ruta`, in any process (this one's too), holds a
    // lock on a byte in [inicio, inicio + largo): false when the file does not
    // exist. Unknown where the system cannot tell it truthfully (no locks of
    // the open file to ask about, or an error).
    static std::optional<bool> algunoTomado(const QString &ruta, quint64 inicio, quint64 largo);
    // Whether byte `posicion` of `ruta` is free, where algunoTomado cannot
    // tell: a shared lock taken and given back at once (no other test is
    // refused by it). Tomado when free or the file does not exist, Ocupado
    // when an exclusive lock holds it.
    static Resultado probarCompartido(const QString &ruta, quint64 posicion, QString *error = nullptr);
    // The bytes of [inicio, inicio + largo) that an opening of `ruta` holds,
    // in order: none when the file does not exist. Unknown where
    // algunoTomado is.
    static std::optional<QList<quint64>> tomados(const QString &ruta, quint64 inicio, quint64 largo);
    // Up to `largo` bytes of the file from `desde` (what holders wrote):
    // empty when the file does not exist; nullopt when it cannot be read
    // (error says why).
    static std::optional<QByteArray> leer(const QString &ruta, quint64 desde, qint64 largo, QString *error = nullptr);

private:
    qintptr m_archivo = -1;
    bool m_tomado = false;
};

} // namespace norvane
