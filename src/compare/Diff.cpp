#include "Diff.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

namespace {

// Tells whether a value occurs in a range of a sequence. Line keys are small
// dense integers, so a bitmap serves them; arbitrary integers go to a hash set.
template <class T> class Presence
{
public:
    Presence(const T *s, int from, int to)
    {
        if (from >= to)
            return;
        const auto [lo, hi] = std::minmax_element(s + from, s + to);
        const qint64 span = qint64(*hi) - qint64(*lo) + 1;
        FMin = qint64(*lo);
        if (span <= 8 * qint64(to - from) + 65536) {
            FBits.assign(size_t(span), 0);
            for (int i = from; i < to; ++i)
                FBits[size_t(qint64(s[i]) - FMin)] = 1;
        } else {
            FUseSet = true;
            FSet.reserve(size_t(to - from));
            FSet.insert(s + from, s + to);
        }
    }
    bool contains(T v) const
    {
        if (FUseSet)
            return FSet.count(v) != 0;
        const qint64 at = qint64(v) - FMin;
        return at >= 0 && at < qint64(FBits.size()) && FBits[size_t(at)];
    }

private:
    qint64 FMin = 0;
    bool FUseSet = false;
    std::vector<char> FBits;
    std::unordered_set<T> FSet;
};

constexpr int kMinusInfinity = INT_MIN + 1;
constexpr int kPlusInfinity = INT_MAX;

template <class T> const char *oopsMessage();
template <> const char *oopsMessage<qint32>() { return "oops - error in RecursiveDiffInt()"; }
template <> const char *oopsMessage<char16_t>() { return "oops - error in RecursiveDiffChr()"; }

// The recursive step over two sequences whose common prefix and suffix are
// trimmed. It only marks the elements that are not part of the common
// subsequence it chooses; the caller turns the marks into records.
//
// Invariant of every sub-range (P, Q, N, M): at least one side is non-empty,
// and when both are, A[P] != B[Q] and A[P+N-1] != B[Q+M-1].
template <class T> class MyersSolver
{
public:
    MyersSolver(const T *a, const T *b, std::vector<char> &changed1, std::vector<char> &changed2,
                const std::atomic<bool> &cancelled, int longest)
        : A(a), B(b), FChanged1(changed1), FChanged2(changed2), FCancelled(cancelled),
          FFwdBuffer(size_t(2) * size_t(longest) + 3), FBwdBuffer(size_t(2) * size_t(longest) + 3)
    {
    }

    void solve(int P, int Q, int N, int M)
    {
        if (cancelled())
            return;
        if (N < 0 || M < 0)
            throw TDiffError(oopsMessage<T>());
        if (N == 0) {
            if (M == 0)
                throw TDiffError("oops!");
            mark(FChanged2, Q, M);
            return;
        }
        if (M == 0) {
            mark(FChanged1, P, N);
            return;
        }
        if (N == 1 && M == 1) {
            if (A[P] == B[Q])
                throw TDiffError("oops!");
            mark(FChanged1, P, 1);
            mark(FChanged2, Q, 1);
            return;
        }
        splitAtMiddleSnake(P, Q, N, M);
    }

private:
    bool cancelled() const { return FCancelled.load(std::memory_order_relaxed); }

    static void mark(std::vector<char> &changed, int from, int count)
    {
        std::fill_n(changed.begin() + from, count, char(1));
    }

    // Forward values are the last consumed position x in A (relative to P) on
    // diagonal k = x - y, backward values the last unconsumed one.
    void splitAtMiddleSnake(int P, int Q, int N, int M)
    {
        const int d = std::min(std::max(N, M), TDiff::MAX_DIAGONAL);
        const int delta = N - M;
        const bool oddDelta = (delta & 1) != 0;
        int *fwd = FFwdBuffer.data() + d + 1;
        int *bwd = FBwdBuffer.data() + d + 1;
        std::fill(fwd - (d + 1), fwd + d + 2, kMinusInfinity);
        std::fill(bwd - (d + 1), bwd + d + 2, kPlusInfinity);
        fwd[0] = -1;
        bwd[delta] = N - 1;
        const T *a = A + P;
        const T *b = B + Q;

        for (int D = 1; D <= d; ++D) {
            if (cancelled())
                return;

            int kTop = std::min(D, N);
            if (((kTop ^ D) & 1) != 0)
                --kTop;
            const int kBottom = std::max(-D, -M);
            for (int k = kTop; k >= kBottom; k -= 2) {
                int x = fwd[k - 1] >= fwd[k + 1] ? fwd[k - 1] + 1 : fwd[k + 1];
                int y = x - k;
                while (x < N - 1 && y < M - 1 && a[x + 1] == b[y + 1]) {
                    ++x;
                    ++y;
                }
                fwd[k] = x;
                if (oddDelta && fwd[k] >= bwd[k]) {
                    int u = x + 1;
                    int v = y + 1;
                    while (u > 0 && v > 0 && a[u - 1] == b[v - 1]) {
                        --u;
                        --v;
                    }
                    solve(P, Q, u, v);
                    solve(P + x + 1, Q + y + 1, N - x - 1, M - y - 1);
                    return;
                }
            }

            int kStart = delta + D;
            if (kStart > N)
                kStart -= ((kStart - N + 1) / 2) * 2;
            const int kEnd = std::max(delta - D, -M);
            for (int k = kStart; k >= kEnd; k -= 2) {
                int x = std::min(bwd[k - 1], bwd[k + 1] - 1);
                int y = x - k;
                while (x >= 0 && y >= 0 && a[x] == b[y]) {
                    --x;
                    --y;
                }
                bwd[k] = x;
                if (fwd[k] >= bwd[k]) {
                    int u = x + 1;
                    int v = y + 1;
                    solve(P, Q, u, v);
                    while (u < N && v < M && a[u] == b[v]) {
                        ++u;
                        ++v;
                    }
                    solve(P + u, Q + v, N - u, M - v);
                    return;
                }
            }
        }
        throw TDiffError(oopsMessage<T>());
    }

    const T *A;
    const T *B;
    std::vector<char> &FChanged1;
    std::vector<char> &FChanged2;
    const std::atomic<bool> &FCancelled;
    std::vector<int> FFwdBuffer;
    std::vector<int> FBwdBuffer;
};

// Clears the executing flag on every way out of Execute.
class ExecutingGuard
{
public:
    explicit ExecutingGuard(std::atomic<bool> &flag) : FFlag(flag) {}
    ~ExecutingGuard() { FFlag.store(false); }
    ExecutingGuard(const ExecutingGuard &) = delete;
    ExecutingGuard &operator=(const ExecutingGuard &) = delete;

private:
    std::atomic<bool> &FFlag;
};

} // namespace

TDiff::TDiff(QObject *parent) : QObject(parent) {}

TDiff::~TDiff() = default;

bool TDiff::Execute(const qint32 *ints1, const qint32 *ints2, int len1, int len2)
{
    return run(ints1, ints2, len1, len2);
}

bool TDiff::Execute(const char16_t *chrs1, const char16_t *chrs2, int len1, int len2)
{
    return run(chrs1, chrs2, len1, len2);
}

void TDiff::Cancel()
{
    FCancelled.store(true);
}

void TDiff::Clear()
{
    FCompareList.clear();
    FCompareList.squeeze();
    FDiffStats = TDiffStats();
}

TCompareRec TDiff::Compares(int index) const
{
    if (index < 0 || index >= FCompareList.size())
        return TCompareRec();
    return FCompareList.at(index);
}

// Lines that occur only on one side can never be part of a common
// subsequence, so they are set aside before the search, which keeps the
// result minimal and makes unrelated inputs cost linear time instead of
// quadratic. The search then runs on what is left, and the marks are mapped
// back to the inputs.
template <class T> bool TDiff::run(const T *a, const T *b, int len1, int len2)
{
    bool expected = false;
    if (!FExecuting.compare_exchange_strong(expected, true))
        return false;
    ExecutingGuard guard(FExecuting);
    FCancelled.store(false);
    Clear();
    len1 = std::max(len1, 0);
    len2 = std::max(len2, 0);

    int end1 = len1;
    int end2 = len2;
    while (end1 > 0 && end2 > 0 && a[end1 - 1] == b[end2 - 1]) {
        --end1;
        --end2;
    }
    int p = 0;
    while (p < end1 && p < end2 && a[p] == b[p])
        ++p;

    std::vector<char> changed1(size_t(len1), 0);
    std::vector<char> changed2(size_t(len2), 0);
    if (p < end1 || p < end2) {
        const Presence<T> in2(b, p, end2);
        const Presence<T> in1(a, p, end1);
        std::vector<T> kept1, kept2;
        std::vector<int> from1, from2;
        kept1.reserve(size_t(end1 - p));
        from1.reserve(size_t(end1 - p));
        kept2.reserve(size_t(end2 - p));
        from2.reserve(size_t(end2 - p));
        for (int i = p; i < end1; ++i) {
            if (in2.contains(a[i])) {
                kept1.push_back(a[i]);
                from1.push_back(i);
            } else {
                changed1[size_t(i)] = 1;
            }
        }
        for (int j = p; j < end2; ++j) {
            if (in1.contains(b[j])) {
                kept2.push_back(b[j]);
                from2.push_back(j);
            } else {
                changed2[size_t(j)] = 1;
            }
        }

        int n = int(kept1.size());
        int m = int(kept2.size());
        while (n > 0 && m > 0 && kept1[size_t(n - 1)] == kept2[size_t(m - 1)]) {
            --n;
            --m;
        }
        int q = 0;
        while (q < n && q < m && kept1[size_t(q)] == kept2[size_t(q)])
            ++q;
        if (n - q > MAX_DIAGONAL || m - q > MAX_DIAGONAL)
            throw TDiffError("Zu viele unterschiedliche Zeilen für einen Vergleich "
                             "(höchstens 16.777.215 auf jeder Seite).");
        if (q < n || q < m) {
            std::vector<char> keptChanged1(kept1.size(), 0);
            std::vector<char> keptChanged2(kept2.size(), 0);
            MyersSolver<T> solver(kept1.data(), kept2.data(), keptChanged1, keptChanged2,
                                  FCancelled, std::max(n - q, m - q));
            solver.solve(q, q, n - q, m - q);
            for (size_t r = 0; r < keptChanged1.size(); ++r)
                if (keptChanged1[r])
                    changed1[size_t(from1[r])] = 1;
            for (size_t r = 0; r < keptChanged2.size(); ++r)
                if (keptChanged2[r])
                    changed2[size_t(from2[r])] = 1;
        }
    }
    if (Cancelled()) {
        Clear();
        return false;
    }
    buildRecords(a, b, len1, len2, changed1, changed2);
    return true;
}

template <class T>
void TDiff::buildRecords(const T *a, const T *b, int len1, int len2,
                         const std::vector<char> &changed1, const std::vector<char> &changed2)
{
    FCompareList.reserve(qsizetype(len1) + len2);
    int i = 0;
    int j = 0;
    while (i < len1 || j < len2) {
        if (i < len1 && j < len2 && !changed1[size_t(i)] && !changed2[size_t(j)]) {
            TCompareRec rec;
            rec.Kind = ckNone;
            rec.oldIndex1 = i;
            rec.oldIndex2 = j;
            rec.int1 = qint32(a[i]);
            rec.int2 = qint32(b[j]);
            FCompareList.append(rec);
            ++FDiffStats.matches;
            ++i;
            ++j;
            continue;
        }
        int k = 0;
        while (i + k < len1 && changed1[size_t(i + k)])
            ++k;
        int m = 0;
        while (j + m < len2 && changed2[size_t(j + m)])
            ++m;
        if (k == 0 && m == 0) {
            Clear();
            throw TDiffError(oopsMessage<T>());
        }
        appendGap(a, b, i, k, j, m);
        i += k;
        j += m;
    }
}

// A gap is k elements of the first input from i and m of the second from j
// with no unchanged element between them: they pair up in order as
// modifications, the surplus follows as deletions or additions whose missing
// side names the last element before them, so no index ever decreases.
template <class T> void TDiff::appendGap(const T *a, const T *b, int i, int k, int j, int m)
{
    const int paired = std::min(k, m);
    for (int t = 0; t < paired; ++t) {
        TCompareRec rec;
        rec.Kind = ckModify;
        rec.oldIndex1 = i + t;
        rec.oldIndex2 = j + t;
        rec.int1 = qint32(a[i + t]);
        rec.int2 = qint32(b[j + t]);
        FCompareList.append(rec);
    }
    FDiffStats.modifies += paired;
    for (int t = paired; t < k; ++t) {
        TCompareRec rec;
        rec.Kind = ckDelete;
        rec.oldIndex1 = i + t;
        rec.oldIndex2 = j + paired - 1;
        rec.int1 = qint32(a[i + t]);
        FCompareList.append(rec);
    }
    FDiffStats.deletes += k - paired;
    for (int t = paired; t < m; ++t) {
        TCompareRec rec;
        rec.Kind = ckAdd;
        rec.oldIndex1 = i + paired - 1;
        rec.oldIndex2 = j + t;
        rec.int2 = qint32(b[j + t]);
        FCompareList.append(rec);
    }
    FDiffStats.adds += m - paired;
}
