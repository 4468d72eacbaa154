#pragma once
// Content to write that need not exist in one piece: a document's encoded
// text made block by block from the editor's own buffer, or a hex view's
// bytes read from its piece table.
//
// Invariant: every call of forEach hands out the same bytes in the same
// order (the content does not change while it is written).

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

namespace zv {

class ByteSource
{
public:
    virtual ~ByteSource() = default;
    // Gives `take` the content piece by piece; stops and returns false as
    // soon as take returns false.
    virtual bool forEach(const std::function<bool(QByteArrayView)> &take) const = 0;
    // The size when it is known without a pass, else -1.
    virtual qint64 knownSize() const { return -1; }
    // True when reading may touch the file being replaced (a lazy view of
    // it): an in-place overwrite then takes the content from a staged copy.
    virtual bool readsTheTarget() const { return false; }
};

// Content that is already one array.
class ByteArraySource : public ByteSource
{
public:
    explicit ByteArraySource(const QByteArray &bytes) : m_bytes(bytes) {}
    bool forEach(const std::function<bool(QByteArrayView)> &take) const override { return take(m_bytes); }
    qint64 knownSize() const override { return m_bytes.size(); }

private:
    const QByteArray &m_bytes;
};

} // namespace zv
