#pragma once
// TDiff: the difference engine of the compare tab. Aligns two sequences
// (32-bit integers, e.g. line keys, or 16-bit characters) with Myers' O(ND)
// algorithm in its linear-space divide-and-conquer form and delivers one
// record per aligned position.
//
// Invariants of a completed run:
// - the edit count (adds + deletes + 2 * modifies) is minimal;
// - along the list neither oldIndex1 nor oldIndex2 ever decreases;
// - every element of the first input appears exactly once as oldIndex1 of a
//   ckNone, ckDelete or ckModify record, every element of the second exactly
//   once as oldIndex2 of a ckNone, ckAdd or ckModify record;
// - between two ckNone records a run of k deletions and j additions is shown
//   as min(k, j) modifications paired in order, then the surplus;
// - matches + adds + deletes + modifies == Count().
//
// Execute may run on a worker thread; Cancel may be called from any thread.
#include <QList>
#include <QObject>

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <vector>

enum TChangeKind : int { ckNone = 0, ckAdd = 1, ckDelete = 2, ckModify = 3 };

struct TCompareRec {
    TChangeKind Kind = ckNone;
    // For ckAdd: the last element of the first input before the insertion
    // point, -1 when there is none. For ckDelete the same for oldIndex2.
    int oldIndex1 = -1;
    int oldIndex2 = -1;
    // The elements of both sides; the side without an element holds 0. The
    // character form keeps its 16-bit characters in the same fields.
    qint32 int1 = 0;
    qint32 int2 = 0;
    char16_t chr1() const { return char16_t(int1); }
    char16_t chr2() const { return char16_t(int2); }
};

struct TDiffStats {
    int matches = 0;
    int adds = 0;
    int deletes = 0;
    int modifies = 0;
};

// Raised by Execute for inputs the engine cannot take; the message is meant
// for the user. The result list is then empty.
class TDiffError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TDiff : public QObject
{
    Q_OBJECT
public:
    // Largest number of differing elements on either side after the common
    // prefix and suffix are trimmed.
    static constexpr int MAX_DIAGONAL = 0xFFFFFF;

    explicit TDiff(QObject *parent = nullptr);
    ~TDiff() override;

    // True when the run completed; false when it was cancelled (the list is
    // then empty) or another run is executing (nothing is changed). The
    // inputs are borrowed for the duration of the call.
    bool Execute(const qint32 *ints1, const qint32 *ints2, int len1, int len2);
    bool Execute(const char16_t *chrs1, const char16_t *chrs2, int len1, int len2);

    // Makes a running Execute stop at its next check and return false.
    void Cancel();
    void Clear();

    int Count() const { return int(FCompareList.size()); }
    // A copy of record index; a default record when index is out of range.
    TCompareRec Compares(int index) const;
    const QList<TCompareRec> &CompareList() const { return FCompareList; }
    TDiffStats DiffStats() const { return FDiffStats; }
    bool Cancelled() const { return FCancelled.load(std::memory_order_relaxed); }
    bool Executing() const { return FExecuting.load(std::memory_order_relaxed); }

private:
    template <class T> bool run(const T *a, const T *b, int len1, int len2);
    template <class T>
    void buildRecords(const T *a, const T *b, int len1, int len2,
                      const std::vector<char> &changed1, const std::vector<char> &changed2);
    template <class T> void appendGap(const T *a, const T *b, int i, int k, int j, int m);

    QList<TCompareRec> FCompareList;
    TDiffStats FDiffStats;
    std::atomic<bool> FCancelled{false};
    std::atomic<bool> FExecuting{false};
};
