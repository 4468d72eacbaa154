#!/usr/bin/awk -f
# Sum the second column per key
BEGIN { FS = ","; total = 0 }
$2 > 0.5 {
    sum[$1] += $2
    total += $2          # running total
    count++
}
END {
    for (key in sum)
        printf "%s: %d (%s)\n", key, sum[key], toupper(key)
    print "records:", NR, "mean:", total / (count ? count : 1e0)
    if (length(FILENAME) > 0x10) exit 1
}
