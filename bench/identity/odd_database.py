# A database of random line forms (odd separators, speeds, type codes, coordinates, commas and
# "@" in comments) in code page 1251: odd_database.py SEED LINES > SpeedCam.txt
import random, sys
seed=int(sys.argv[1]); n=int(sys.argv[2]); r=random.Random(seed)
parts=['a','Zone @ exit','x@60','---',' --- ','Москва','ул. Ленина, 5','щука','Ъ','"q"','<&>','[b]','//',' ','\t','\\\\','@','060','+60','60',' 60','$3C','',',','Кольцевая','ё','№']
def txt(k): return ''.join(r.choice(parts) for _ in range(r.randint(0,k)))
speeds=['60','5','110','90','060','+60',' 60','$3C','0','-1','30','sixty','','10','20','40','50','70','80']
types=['1','2','3','4','5','101','102','103','104','105','106','7','$65','0x66']+(['x',' 1',''] if seed%3==0 else [])
coords=['37.5','55.75','-33.456945','181','91.5','abc','1e1','0','-0','.5','5.','+37.1',' 39.18','']
out=['IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION']
for i in range(n):
    rec=','.join([str(i),r.choice(coords),r.choice(coords),r.choice(types),r.choice(speeds),'0','0'])
    if r.random()<0.2: rec+=','*r.randint(0,2)
    if r.random()<0.1: rec=','.join(rec.split(',')[:r.randint(1,7)])
    form=r.random()
    if form<0.6: line=rec+'//'+txt(4)
    elif form<0.7: line=rec
    elif form<0.8: line=rec+' '+txt(3)
    elif form<0.85: line=rec+'\\\\'+txt(3)
    elif form<0.9: line=txt(5)
    else: line=(r.choice([' ','\t','']))+rec+'//'+txt(3)+r.choice([' ','\t',''])
    out.append(line)
eol=r.choice(['\r\n','\n'])
sys.stdout.buffer.write(eol.join(out).encode('cp1251',errors='replace')+eol.encode())
