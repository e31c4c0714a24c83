# Fits each host_bench module case's time per frame over its block sizes to
#     time per frame = a + b / block size
# by least squares: a is what a frame costs (ns), b what a block costs besides its frames (ns).
# Reads host_bench's console output (the _min rows; _median with -v row=median):
#     HOME=$(mktemp -d) build/bench/host_bench --benchmark_filter='^(QN02)?Module' | awk -f bench/fit-block-cost.awk
BEGIN { if (row == "") row = "min" }
$1 ~ ("_" row "$") && $1 ~ /\/block:/ {
    split($1, parts, "/")
    name = parts[1]
    size = parts[2]
    sub("block:", "", size)
    for (i = 1; i <= NF; ++i)
        if ($i ~ /^time_per_frame=/)
        {
            value = $i
            sub("time_per_frame=", "", value)
            scale = value ~ /us$/ ? 1000 : 1
            sub(/[a-z]+$/, "", value)
            ++count[name]
            x[name, count[name]] = 1 / size
            y[name, count[name]] = value * scale
            seen[name] = seen[name] sprintf(" %d: %.1f", size, value * scale)
        }
}
END {
    for (name in count)
    {
        n = count[name]
        sx = sy = sxx = sxy = 0
        for (i = 1; i <= n; ++i)
        {
            sx += x[name, i]; sy += y[name, i]; sxx += x[name, i] ^ 2; sxy += x[name, i] * y[name, i]
        }
        b = (n * sxy - sx * sy) / (n * sxx - sx * sx)
        a = (sy - b * sx) / n
        printf "%-24s a = %6.1f ns per frame, b = %5.0f ns per block   (ns per frame at block%s)\n", name, a, b, seen[name]
    }
}
