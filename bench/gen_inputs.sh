# Sourced by the benchmarks that make large inputs: gen_inputs runs the input generator, found
# beside the checkout or, from a worktree under it, one folder further up.
gen_inputs() {
    generator="$root/../shared/bench/gen_inputs.py"
    [ -f "$generator" ] || generator="$root/../../shared/bench/gen_inputs.py"
    if [ ! -f "$generator" ]; then
        echo "gen_inputs.py not found beside $root; give the inputs as arguments" >&2
        exit 1
    fi
    python3 "$generator" "$@"
}
